#pragma once
// The dataset of still images: one frame per image, read either from an
// image list (".imgs", one path per line, tags read from each file) or from
// the frames recorded in a project file (".orv", XML form, or script form
// with "imageLists.txt" beside it). Every frame exists once open returns.
//
// open may run on a loading thread while another thread polls progress;
// everything else is read only after open has returned.

#include "framework/camera/Camera.h"
#include "framework/config/ConfigWithType.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/GpsAttitudeVector.h"

#include <QCoreApplication>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace Tarnel {
class Config;
}
namespace tinyxml2 {
class XMLElement;
}
class OrvaneFrame;

class DatasetImages : public OrvaneDataset {
    Q_DECLARE_TR_FUNCTIONS(DatasetImages)
public:
    DatasetImages();
    ~DatasetImages() override;

    std::string type() override { return "DatasetImages"; }
    bool isOpened() override;
    // The frames in order, each with its full picture loaded; empty after
    // the last.
    SPtr<Tarnel::MapFrame> grabFrame() override;
    // Not while a run takes frames.
    void rewind() override;
    // path: local 8-bit encoding. Replaces every frame, even when it fails.
    bool open(const std::string& path) override;
    // A project file (".orv") as its project has read it: the frames of its
    // "images" element, else of the "imageLists.txt" beside it. Any other
    // file is opened as open opens it.
    bool openProject(const std::string& path, const ProjectContents& contents) override;
    bool frames(std::vector<SPtr<Tarnel::MapFrame>>& out) override;
    // While a list is read: frames built / paths - 1, in [-1, 0). Then the
    // share of frames handed out, in [0, 1]; 0 without frames.
    float progress() override;

    // Drops every frame that is not among `kept`, keeping the order; for
    // the wizard, whose image list can lose images after they were read.
    // Only between opens, on the thread that opened.
    void keepFrames(const std::vector<SPtr<Tarnel::MapFrame>>& kept);

private:
    // Where a project file's frames find their relative paths and thumbnails.
    struct ProjectFolder {
        std::string absolute;
        SPtr<const std::string> thumbnails;
    };

    // Drops every frame and takes the file's base name; false when there is
    // no file at the path.
    bool startOpening(const std::string& path);
    bool loadImageList(const std::string& path);
    bool loadImages();
    bool loadProject(const std::string& path);
    bool loadProjectFrames(const std::string& path, const ProjectContents& contents);
    // The frames of "imageLists.txt" beside the project file, with the
    // camera its variables name.
    bool loadFrameList(const ProjectContents& contents, const std::string& path);
    bool readImagesXml(const ProjectContents& contents, const std::string& path);

    // The calibration the project file stores for the camera name, made the
    // table's entry; false when it gives no valid camera.
    bool useProjectCamera(Tarnel::Config& store, const std::string& name, Tarnel::Camera& camera);
    static ProjectFolder projectFolder(const std::string& projectFile);
    // Its thumbnail is read back, when it is asked for, from the folder of
    // thumbnails saved beside the project.
    void addProjectFrame(double timestamp, GpsAttitudeVector record, const std::string& pathText,
                         const ProjectFolder& folder, const std::string& cameraName,
                         const Tarnel::Camera& camera);
    // False, with every frame dropped, once opening is cancelled.
    bool goOn(const ProjectContents& contents);
    SPtr<OrvaneFrame> newFrame(double timestamp);
    void addFrame(SPtr<OrvaneFrame> frame);

    Tarnel::ConfigWithType<Tarnel::Camera> _cameras;
    std::vector<SPtr<Tarnel::MapFrame>> _frames;
    std::vector<std::string> _imagePaths;
    std::atomic<int> _nextIndex{0};
    // Published for progress while open fills the two lists.
    std::atomic<size_t> _pathCount{0};
    std::atomic<size_t> _frameCount{0};
};
