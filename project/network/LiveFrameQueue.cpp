/*
 * Bounds the backlog at each push by whether take() ran within the last kIdle.
 */
#include "project/network/LiveFrameQueue.h"

#include "project/frame/OrvaneFrame.h"

std::size_t LiveFrameQueue::push(SPtr<OrvaneFrame> frame, std::size_t bytes, Clock::time_point now)
{
    // taken_ is tested first because lastTake_ means nothing before a take.
    const bool taking = taken_ && now - lastTake_ <= kIdle;
    frames_.push(std::move(frame), bytes);
    return taking ? frames_.trim(kMaxFrames, kMaxBytes) : frames_.trim(1, kMaxBytes);
}

SPtr<OrvaneFrame> LiveFrameQueue::take(Clock::time_point now)
{
    taken_ = true;
    lastTake_ = now;
    return frames_.takeOldest();
}
