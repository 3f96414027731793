/*
 * Stores a frame's identity and guards its pose with the frame's mutex.
 */
#include "framework/core/MapFrame.h"

namespace Tarnel {

FrameConnection::~FrameConnection() = default;

MapFrame::MapFrame(std::uint64_t id, double timestamp) : _id(id), _timestamp(timestamp) {}

MapFrame::~MapFrame() = default;

SIM3 MapFrame::pose() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _pose;
}

void MapFrame::setPose(const SIM3& pose)
{
    // The mutex is not recursive: calling this, pose() or scale() while holding _lock would
    // deadlock.
    std::lock_guard<std::mutex> guard(_lock);
    _pose = pose;
}

double MapFrame::scale()
{
    std::lock_guard<std::mutex> guard(_lock);
    return _pose.scale;
}

}  // namespace Tarnel
