/*
 * Keeps bytes_ equal to the sum of the byte counts given to push for the frames still waiting:
 * whatever removes a frame takes its count off too.
 */
#include "project/frame/FrameBacklog.h"

#include "project/frame/OrvaneFrame.h"

void FrameBacklog::push(SPtr<OrvaneFrame> frame, std::size_t bytes)
{
    frames_.push_back({std::move(frame), bytes});
    bytes_ += bytes;
}

std::size_t FrameBacklog::trim(std::size_t frames, std::size_t bytes)
{
    std::size_t dropped = 0;
    // With 60, 50 and 40 bytes waiting and a bound of 100, dropping the 60 leaves 90 and the loop
    // ends. A single frame above the bound stays.
    while (frames_.size() > 1 && (frames_.size() > frames || bytes_ > bytes)) {
        bytes_ -= frames_.front().bytes;
        frames_.pop_front();
        ++dropped;
    }
    return dropped;
}

SPtr<OrvaneFrame> FrameBacklog::takeOldest()
{
    if (frames_.empty())
        return nullptr;
    SPtr<OrvaneFrame> frame = std::move(frames_.front().frame);
    bytes_ -= frames_.front().bytes;
    frames_.pop_front();
    return frame;
}

std::vector<SPtr<OrvaneFrame>> FrameBacklog::takeAll()
{
    std::vector<SPtr<OrvaneFrame>> all;
    for (Waiting& waiting : frames_)
        all.push_back(std::move(waiting.frame));
    frames_.clear();
    bytes_ = 0;
    return all;
}
