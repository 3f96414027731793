#pragma once
// The frames a live stream produced that the run has not taken yet. The run
// takes one frame per pass; frames that arrive faster (a burst after the
// decoder started cold or the machine was busy) wait here, up to about a
// second of frames, so a burst costs none of them. Only the oldest beyond
// that bound are skipped, and while nobody takes frames (no run, or a
// paused one) only the newest waits, so frames that nobody will map hold
// no memory. Not locked: its owner guards it.

#include "project/frame/FrameBacklog.h"

#include <chrono>
#include <cstddef>

class OrvaneFrame;

class LiveFrameQueue {
public:
    using Clock = std::chrono::steady_clock;

    // A second of a 30 fps stream, three of a 10 fps one; the bytes bound
    // keeps large pictures from holding gigabytes.
    static constexpr std::size_t kMaxFrames = 30;
    static constexpr std::size_t kMaxBytes = std::size_t(256) << 20;
    // Nobody took a frame for this long: nobody is taking them.
    static constexpr Clock::duration kIdle = std::chrono::seconds(1);

    // Adds the newest frame, whose picture holds `bytes`; answers how many
    // waiting frames it pushed out (skipped).
    std::size_t push(SPtr<OrvaneFrame> frame, std::size_t bytes, Clock::time_point now = Clock::now());
    // The oldest frame waiting, or empty; either way a taker is there.
    SPtr<OrvaneFrame> take(Clock::time_point now = Clock::now());
    std::size_t size() const { return frames_.size(); }

private:
    FrameBacklog frames_;
    bool taken_ = false;
    Clock::time_point lastTake_;
};
