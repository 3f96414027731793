/*
 * Keeps a running byte total beside the queue, so trimming the oldest frames needs no second look
 * at their images.
 */
#include "project/project/EarlyFrames.h"

#include "project/frame/OrvaneFrame.h"
#include "project/network/LiveFrameQueue.h"

void EarlyFrames::keep(SPtr<OrvaneFrame> frame)
{
    // Read before the move below, which leaves `frame` empty.
    const std::size_t bytes = frame->loadedImage().byteSize();
    frames_.push_back({std::move(frame), bytes});
    bytes_ += bytes;
    // The newest frame stays even if it alone exceeds the byte limit.
    while (frames_.size() > 1 &&
           (frames_.size() > LiveFrameQueue::kMaxFrames || bytes_ > LiveFrameQueue::kMaxBytes)) {
        bytes_ -= frames_.front().bytes;
        frames_.pop_front();
    }
}

std::deque<SPtr<OrvaneFrame>> EarlyFrames::take()
{
    std::deque<SPtr<OrvaneFrame>> taken;
    for (Kept& kept : frames_)
        taken.push_back(std::move(kept.frame));
    frames_.clear();
    bytes_ = 0;
    return taken;
}
