#include "sdk/EngineFrame.h"

#include "sdk/FramePlacement.h"

namespace orvanesdk {

EngineFrame::EngineFrame(const std::string& type, const FramePlacement& placement,
                         std::optional<std::uint64_t> previousId, const SPtr<Tarnel::FrameConnection>& link)
    : MapFrame(placement.id, placement.timestamp), type_(type), camera_(placement.camera), height_(placement.height)
{
    setPose(placement.pose);
    if (placement.fix) {
        hasFix_ = true;
        lonLatAlt_ = {placement.fix->lng, placement.fix->lat, placement.fix->height};
        ecef_ = ecefFromGeodetic(*placement.fix);
    }
    if (previousId)
        connections_[*previousId] = link;
}

EngineFrame::~EngineFrame() = default;

Tarnel::Camera EngineFrame::camera(int /*idx*/) { return camera_; }

bool EngineFrame::lonLatAlt(Point3d& out, int /*idx*/)
{
    if (!hasFix_)
        return false;
    out = lonLatAlt_;
    return true;
}

bool EngineFrame::ecef(Point3d& out, int /*idx*/)
{
    if (!hasFix_)
        return false;
    out = ecef_;
    return true;
}

bool EngineFrame::height(Point2d& out, int /*idx*/)
{
    if (!height_)
        return false;
    out = {*height_, 0};
    return true;
}

bool EngineFrame::connections(std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>>& out)
{
    // Also the first frame answers, with no links: the 3D view moves its
    // current frame only for frames that answer.
    out = connections_;
    return true;
}

}  // namespace orvanesdk
