#pragma once
// The engine's own view of a frame it has placed: pose in east-north-up
// metres from the run's first GPS fix, its pinhole camera, its fix, its
// picture's file, the ground points it observes and the link to the frame
// placed before it. Everything is set before the frame is handed out, but
// for the picture a live frame keeps for a while (KeptPictures.h); only the
// pose and that picture are locked.

#include "framework/core/MapFrame.h"

#include <map>
#include <optional>
#include <string>

namespace orvanesdk {

struct FramePlacement;

class EngineFrame : public Tarnel::MapFrame {
public:
    // camera: the placement's, or for a live frame the one of the smaller
    // picture it keeps, so that the pixels it gives of what it observes lie
    // in that picture. previousId: the frame placed before this one, if any.
    // type: a name that lives as long as the program, "CurrentFrame" or
    // "KeyFrame"; the frame does not copy it.
    EngineFrame(const char* type, const FramePlacement& placement, const Tarnel::Camera& camera,
                std::optional<std::uint64_t> previousId, const SPtr<Tarnel::FrameConnection>& link);
    ~EngineFrame() override;

    std::string type() override { return type_; }
    // "GetImagePath" (argument: a std::string) answers the picture's file,
    // empty when it came without one.
    void call(const std::string& command, void* argument) override;
    int cameraNum() override { return 1; }
    Tarnel::Camera camera(int idx) override;
    // Camera 0: the picture kept for the frame while it is kept; empty for
    // a photo, which is read again from its file, and once let go.
    Tarnel::GImage image(int idx, int channel) override;
    int GPSNum() override { return hasFix_ ? 1 : 0; }
    bool lonLatAlt(Point3d& out, int idx) override;
    // The fix in the map's own east-north-up frame, where the trajectory
    // lies: the 3D view draws the GPS track beside it.
    bool ecef(Point3d& out, int idx) override;
    bool height(Point2d& out, int idx) override;
    // The sampling grid's cells, for a frame whose ground points were taken.
    int featureNum() override;
    bool featurePixel(int idx, Point2d& out) override;
    // Map point id to feature index.
    bool observations(std::map<std::uint64_t, int>& out) override;
    bool connections(std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>>& out) override;

    // Before the frame is handed out. The ground points a frame sees take
    // consecutive ids in the order of the features that saw them, so the
    // first id and the set of those features (bit f for feature f) name
    // them all without a record per point.
    void setObservations(std::uint64_t firstPointId, std::uint64_t features);
    // The kept picture, of the camera's size; an empty one lets it go.
    void keepPicture(const Tarnel::GImage& picture);

private:
    const char* type_;
    Tarnel::Camera camera_;
    std::string imagePath_;
    bool hasFix_ = false;
    Point3d lonLatAlt_;
    Point3d gpsPosition_;
    std::optional<double> height_;
    std::uint64_t firstPointId_ = 0;
    std::uint64_t observedFeatures_ = 0;
    std::optional<std::uint64_t> previousId_;
    SPtr<Tarnel::FrameConnection> link_;
    Tarnel::GImage picture_;  // guarded by _lock
};

}  // namespace orvanesdk
