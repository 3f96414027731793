#include "project/network/LiveFrameQueue.h"

#include "project/frame/OrvaneFrame.h"

std::size_t LiveFrameQueue::push(SPtr<OrvaneFrame> frame, std::size_t bytes, Clock::time_point now)
{
    const bool taking = taken_ && now - lastTake_ <= kIdle;
    frames_.push_back({std::move(frame), bytes});
    bytes_ += bytes;
    std::size_t skipped = 0;
    while (frames_.size() > 1 && (!taking || frames_.size() > kMaxFrames || bytes_ > kMaxBytes)) {
        bytes_ -= frames_.front().bytes;
        frames_.pop_front();
        ++skipped;
    }
    return skipped;
}

SPtr<OrvaneFrame> LiveFrameQueue::take(Clock::time_point now)
{
    taken_ = true;
    lastTake_ = now;
    if (frames_.empty())
        return nullptr;
    SPtr<OrvaneFrame> frame = std::move(frames_.front().frame);
    bytes_ -= frames_.front().bytes;
    frames_.pop_front();
    return frame;
}
