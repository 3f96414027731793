#include "project/dataset/DatasetImages.h"

#include "framework/config/Config.h"
#include "framework/util/Paths.h"
#include "project/dataset/ImageMetadata.h"
#include "project/dataset/ThumbnailReadAhead.h"
#include "framework/util/BoundedRead.h"
#include "project/files/ProjectDocument.h"
#include "project/files/FileLimits.h"
#include "project/files/FrameList.h"
#include "project/files/PathEncoding.h"
#include "project/files/ScanReal.h"
#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/OrvaneLog.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <tinyxml2.h>

#include <cstring>
#include <filesystem>
#include <set>

namespace {

struct AttributeGroup {
    const char* element;
    std::vector<const char*> attributes;
    // The sigma group that follows a value group, and what a photo without
    // accuracy tags gets in its place.
    const char* sigmaElement = nullptr;
    std::vector<double> sigmaDefaults = {};
};

// The record as project files store it, group by group. This program writes
// a value group's sigma group whenever it writes the value group; files from
// elsewhere may leave it out, and the record's layout needs it to keep the
// later values in place.
const std::vector<AttributeGroup> recordGroups = {
    {"gps", {"longtitude", "latitude", "altitude"}, "gpsSigma", {5, 5, 10}},
    {"gpsSigma", {"longtitude", "latitude", "altitude"}},
    {"height", {"value", "sigma"}},
    {"attitude", {"pitch", "yaw", "roll"}, "attitudeSigma", {1, 10, 1}},
    {"attitudeSigma", {"pitch", "yaw", "roll"}},
};

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string fileSuffix(const std::string& path)
{
    const std::string name = Tarnel::getFileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// A list file within its bounds; a refusal is logged.
Tarnel::ReadResult readListFile(const std::string& path, const Tarnel::ReadLimit& limit, std::string& text)
{
    std::string why;
    const Tarnel::ReadResult result = Tarnel::readBounded(path, limit, text, why);
    if (result == Tarnel::ReadResult::Refused)
        orvaneLog().stream << why;
    return result;
}

GpsAttitudeVector recordOf(const tinyxml2::XMLElement& frame)
{
    GpsAttitudeVector record;
    for (const AttributeGroup& group : recordGroups) {
        const tinyxml2::XMLElement* child = frame.FirstChildElement(group.element);
        if (!child)
            continue;
        for (const char* attribute : group.attributes)
            record.push_back(scanReal(child->Attribute(attribute)));
        if (group.sigmaElement && !frame.FirstChildElement(group.sigmaElement))
            record.insert(record.end(), group.sigmaDefaults.begin(), group.sigmaDefaults.end());
    }
    return record;
}

}  // namespace

DatasetImages::DatasetImages()
{
    _name = "Untitled";
}

DatasetImages::~DatasetImages() = default;

bool DatasetImages::isOpened()
{
    return !_frames.empty();
}

SPtr<Tarnel::MapFrame> DatasetImages::grabFrame()
{
    const int index = _nextIndex.load();
    if (index < 0 || static_cast<size_t>(index) >= _frames.size())
        return nullptr;
    _nextIndex.store(index + 1);
    SPtr<Tarnel::MapFrame> frame = _frames[index];
    // The engine gets the pixels in memory, not a file still to read.
    frame->image(0, 0);
    return frame;
}

void DatasetImages::rewind()
{
    _nextIndex.store(0);
}

bool DatasetImages::startOpening(const std::string& path)
{
    _frameCount.store(0);
    _pathCount.store(0);
    _frames.clear();
    _imagePaths.clear();
    _nextIndex.store(0);
    if (!fileExists(path))
        return false;
    const std::string fileName = Tarnel::getFileName(path);
    _name = fileName.substr(0, fileName.find('.'));
    return true;
}

bool DatasetImages::open(const std::string& path)
{
    if (!startOpening(path))
        return false;
    const std::string suffix = fileSuffix(path);
    if (suffix == "imgs")
        return loadImageList(path);
    if (suffix == "orv")
        return loadProject(path);
    return false;
}

bool DatasetImages::openProject(const std::string& path, const ProjectContents& contents)
{
    if (fileSuffix(path) != "orv")
        return open(path);
    return startOpening(path) && loadProjectFrames(path, contents);
}

bool DatasetImages::frames(std::vector<SPtr<Tarnel::MapFrame>>& out)
{
    out = _frames;
    return true;
}

float DatasetImages::progress()
{
    const size_t paths = _pathCount.load();
    const size_t built = _frameCount.load();
    if (built < paths)
        return static_cast<float>(built) / static_cast<float>(paths) - 1.0f;
    if (built == 0)
        return 0.0f;
    return static_cast<float>(_nextIndex.load()) / static_cast<float>(built);
}

void DatasetImages::keepFrames(const std::vector<SPtr<Tarnel::MapFrame>>& kept)
{
    std::set<Tarnel::MapFrame*> wanted;
    for (const auto& frame : kept)
        wanted.insert(frame.get());
    // An image list gives one path per frame, in the same order.
    const bool pathPerFrame = _imagePaths.size() == _frames.size();
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    std::vector<std::string> paths;
    for (size_t i = 0; i < _frames.size(); ++i) {
        if (!wanted.count(_frames[i].get()))
            continue;
        frames.push_back(_frames[i]);
        if (pathPerFrame)
            paths.push_back(_imagePaths[i]);
    }
    _frames = std::move(frames);
    if (pathPerFrame)
        _imagePaths = std::move(paths);
    _frameCount.store(_frames.size());
    _pathCount.store(_frames.size());
}

bool DatasetImages::loadImageList(const std::string& path)
{
    std::string text;
    if (readListFile(path, kImageListLimit, text) != Tarnel::ReadResult::Read)
        return false;
    _imagePaths = Tarnel::splitLines(text);
    _pathCount.store(_imagePaths.size());
    return loadImages();
}

bool DatasetImages::loadImages()
{
    std::vector<std::string> paths;
    paths.reserve(_imagePaths.size());
    for (const std::string& pathText : _imagePaths)
        paths.push_back(localPathFromUtf8(pathText));
    // The thumbnails are decoded ahead on every core; everything else, and
    // so every frame, every report and the camera table, goes in list order
    // on this thread.
    ThumbnailReadAhead thumbnails(paths);
    for (const std::string& path : paths) {
        const ImageMetadata metadata = readImageMetadata(path);

        Tarnel::Camera camera;
        {
            std::lock_guard<std::mutex> lock(_cameras.mutex);
            Tarnel::Camera& entry = _cameras.values[metadata.cameraName];
            // The first image of a camera that brings a calibration sets it
            // for every later image of that camera.
            if (!metadata.cameraParameters.empty() && !entry.isValid()) {
                VecParament<double> parameters;
                parameters.FromString(metadata.cameraParameters);
                if (!parameters.empty())
                    entry = Tarnel::Camera(parameters);
            }
            camera = entry;
        }

        SPtr<OrvaneFrame> frame = newFrame(metadata.timestamp);
        frame->_cameraName = metadata.cameraName;
        frame->_camera = camera;
        frame->_gpsAttitude = metadata.record;
        frame->_imagePath = path;
        // Kept encoded: the list has no thumbnail files to read back from
        // until its project is saved.
        std::string thumbnail = thumbnails.next();
        if (thumbnail.empty())
            reportUnreadImage(path);
        frame->setThumbnailBytes(std::move(thumbnail));
        addFrame(std::move(frame));
    }
    return true;
}

bool DatasetImages::loadProject(const std::string& path)
{
    Tarnel::Config store;
    ProjectDocument document;
    return document.read(store, path) && loadProjectFrames(path, {store, document.images()});
}

bool DatasetImages::loadProjectFrames(const std::string& path, const ProjectContents& contents)
{
    // An XML project without usable frames of its own takes those of the
    // frame list beside it; it is never run as a script, its lines were not
    // written to be commands.
    if (contents.images && readImagesXml(contents, path))
        return true;
    return goOn(contents) && loadFrameList(contents, path);
}

bool DatasetImages::loadFrameList(const ProjectContents& contents, const std::string& path)
{
    Tarnel::Config& store = contents.variables;
    const std::string cameraName =
        store.Text("VideoReader.Camera").value_or(store.Text("Dataset.Camera").value_or(std::string()));
    Tarnel::Camera camera;
    if (cameraName.empty() || !useProjectCamera(store, cameraName, camera))
        return false;

    const ProjectFolder folder = projectFolder(path);
    const std::string listPath = folder.absolute + "/imageLists.txt";
    if (!fileExists(listPath))
        return false;
    std::string text;
    switch (readListFile(listPath, kFrameListLimit, text)) {
    case Tarnel::ReadResult::Read:
        break;
    case Tarnel::ReadResult::Unopened:
        orvaneLog().stream << tr("Can not open image list: %1")
                                  .arg(QString::fromLocal8Bit(listPath.c_str()))
                                  .toLocal8Bit()
                                  .constData();
        return false;
    case Tarnel::ReadResult::Refused:
        return false;
    }
    const std::vector<std::string> lines = Tarnel::splitLines(text);
    std::string().swap(text);
    _pathCount.store(lines.size());
    for (const std::string& line : lines) {
        if (!goOn(contents))
            return false;
        const size_t comma = frameListPathEnd(line);
        if (comma == std::string::npos)
            continue;
        VecParament<double> numbers;
        numbers.FromString(line.substr(comma + 1));
        if (numbers.empty())
            continue;
        addProjectFrame(numbers[0], GpsAttitudeVector(numbers.begin() + 1, numbers.end()), line.substr(0, comma),
                        folder, cameraName, camera);
    }
    // Skipped lines give no frame: the frames are all there is.
    _pathCount.store(_frames.size());
    return !_frames.empty();
}

bool DatasetImages::readImagesXml(const ProjectContents& contents, const std::string& path)
{
    Tarnel::Config& store = contents.variables;
    const std::string cameraName = store.Text("Dataset.Camera").value_or(std::string());
    Tarnel::Camera camera;
    if (cameraName.empty() || !useProjectCamera(store, cameraName, camera))
        return false;

    std::size_t listed = 0;
    for (const tinyxml2::XMLElement* element = contents.images->FirstChildElement(); element;
         element = element->NextSiblingElement())
        ++listed;
    if (listed > kMaxFrames) {
        orvaneLog().stream << tr("Not read: project file %1 lists more than %2 frames.")
                                  .arg(QString::fromLocal8Bit(path.c_str()))
                                  .arg(kMaxFrames)
                                  .toLocal8Bit()
                                  .constData();
        return false;
    }
    _pathCount.store(listed);
    const ProjectFolder folder = projectFolder(path);
    for (const tinyxml2::XMLElement* element = contents.images->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        if (!goOn(contents))
            return false;
        // Without a picture the frame could never be shown or mapped.
        const char* image = element->Attribute("image");
        if (!image)
            continue;
        if (std::strlen(image) > kMaxImagePathBytes) {
            orvaneLog().stream << tr("Not read: project file %1 names an image path of more than %2 bytes.")
                                      .arg(QString::fromLocal8Bit(path.c_str()))
                                      .arg(kMaxImagePathBytes)
                                      .toLocal8Bit()
                                      .constData();
            _frames.clear();
            _frameCount.store(0);
            return false;
        }
        addProjectFrame(scanReal(element->Attribute("timestamp")), recordOf(*element), image, folder, cameraName,
                        camera);
    }
    _pathCount.store(_frames.size());
    return !_frames.empty();
}

bool DatasetImages::useProjectCamera(Tarnel::Config& store, const std::string& name, Tarnel::Camera& camera)
{
    // Read from this file's own text: a number list looked up by name is
    // shared by every store of the process, and would keep the calibration
    // of the first project opened with this camera name.
    camera = Tarnel::Camera(VecParament<double>(store.Text(name + ".Paraments").value_or(std::string())));
    if (!camera.isValid())
        return false;
    _cameras.Set(name, camera);
    return true;
}

DatasetImages::ProjectFolder DatasetImages::projectFolder(const std::string& projectFile)
{
    const QString absolute = QFileInfo(QString::fromLocal8Bit(projectFile.c_str())).absolutePath();
    return {absolute.toLocal8Bit().toStdString(),
            std::make_shared<const std::string>((absolute + "/thumbnail").toLocal8Bit().toStdString())};
}

void DatasetImages::addProjectFrame(double timestamp, GpsAttitudeVector record, const std::string& pathText,
                                    const ProjectFolder& folder, const std::string& cameraName,
                                    const Tarnel::Camera& camera)
{
    std::string path = localPathFromUtf8(pathText);
    const bool absolute = QFileInfo(QString::fromLocal8Bit(path.c_str())).isAbsolute();
    if (!absolute || !fileExists(path)) {
        // Cleaned, so that "./" paths do not grow by one "./" per save.
        const std::string joined = QDir::cleanPath(QString::fromLocal8Bit(folder.absolute.c_str()) + "/" +
                                                   QString::fromLocal8Bit(path.c_str()))
                                       .toLocal8Bit()
                                       .toStdString();
        // An absolute path found in neither place stays as written: that is
        // where the photo was expected.
        if (!absolute || fileExists(joined))
            path = joined;
    }

    SPtr<OrvaneFrame> frame = newFrame(timestamp);
    frame->_cameraName = cameraName;
    frame->_camera = camera;
    frame->_gpsAttitude = std::move(record);
    frame->_imagePath = path;
    frame->setThumbnailFolder(folder.thumbnails);
    addFrame(std::move(frame));
}

bool DatasetImages::goOn(const ProjectContents& contents)
{
    if (!contents.cancelled || !contents.cancelled->load())
        return true;
    _frames.clear();
    _frameCount.store(0);
    _pathCount.store(0);
    return false;
}

SPtr<OrvaneFrame> DatasetImages::newFrame(double timestamp)
{
    return std::make_shared<OrvaneFrame>(_frames.size(), timestamp);
}

void DatasetImages::addFrame(SPtr<OrvaneFrame> frame)
{
    _frames.push_back(std::move(frame));
    _frameCount.store(_frames.size());
}
