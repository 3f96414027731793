#pragma once
// Frames waiting in the order they came, with the bytes their pictures
// hold. Trimmed to a bound, the oldest go first and the newest always stays.
// Not locked: its owner guards it.

#include "framework/core/GObject.h"

#include <cstddef>
#include <deque>
#include <vector>

class OrvaneFrame;

class FrameBacklog {
public:
    void push(SPtr<OrvaneFrame> frame, std::size_t bytes);
    // Drops the oldest while more than `frames` wait or they hold more than
    // `bytes`, keeping the newest; answers how many went.
    std::size_t trim(std::size_t frames, std::size_t bytes);
    // The oldest, or empty.
    SPtr<OrvaneFrame> takeOldest();
    // All, oldest first.
    std::vector<SPtr<OrvaneFrame>> takeAll();
    std::size_t size() const { return frames_.size(); }

private:
    struct Waiting {
        SPtr<OrvaneFrame> frame;
        std::size_t bytes;
    };

    std::deque<Waiting> frames_;
    std::size_t bytes_ = 0;
};
