#pragma once
// The engine's own view of a frame it has placed: pose in east-north-up
// metres from the run's first GPS fix, the pinhole camera it was placed
// with, its fix and the link to the frame placed before it. Everything is
// set before the frame is handed out; only the pose is locked.

#include "framework/core/MapFrame.h"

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
    int cameraNum() override { return 1; }
    Tarnel::Camera camera(int idx) override;
    int GPSNum() override { return hasFix_ ? 1 : 0; }
    bool lonLatAlt(Point3d& out, int idx) override;
    bool ecef(Point3d& out, int idx) override;
    bool height(Point2d& out, int idx) override;
    bool connections(std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>>& out) override;

private:
    std::string type_;
    Tarnel::Camera camera_;
    bool hasFix_ = false;
    Point3d lonLatAlt_;
    Point3d ecef_;
    std::optional<double> height_;
    std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>> connections_;
};

}  // namespace orvanesdk
