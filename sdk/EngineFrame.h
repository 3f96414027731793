#pragma once
// The engine's own view of a frame it has placed: pose in east-north-up
// metres from the run's first GPS fix, the pinhole camera it was placed
// with, its fix, its picture's file, the ground points it observes and the
// link to the frame placed before it. Everything is set before the frame is
// handed out; only the pose is locked.

#include "framework/core/MapFrame.h"

#include <map>
#include <optional>
#include <string>

namespace orvanesdk {

struct FramePlacement;

class EngineFrame : public Tarnel::MapFrame {
public:
    // previousId: the frame placed before this one, if any.
    EngineFrame(const std::string& type, const FramePlacement& placement, std::optional<std::uint64_t> previousId,
                const SPtr<Tarnel::FrameConnection>& link);
    ~EngineFrame() override;

    std::string type() override { return type_; }
    // "GetImagePath" (argument: a std::string) answers the picture's file,
    // empty when it came without one.
    void call(const std::string& command, void* argument) override;
    int cameraNum() override { return 1; }
    Tarnel::Camera camera(int idx) override;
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

    // Before the frame is handed out.
    void setObservations(std::map<std::uint64_t, int> observed);

private:
    std::string type_;
    Tarnel::Camera camera_;
    std::string imagePath_;
    bool hasFix_ = false;
    Point3d lonLatAlt_;
    Point3d gpsPosition_;
    std::optional<double> height_;
    std::map<std::uint64_t, int> observed_;
    std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>> connections_;
};

}  // namespace orvanesdk
