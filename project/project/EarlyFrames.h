#pragma once
// The live frames a project is handed before a window first attaches to it.
// A live stream starts while the project opens, and the window attaches
// only once the open is done: without these, the frames of that gap would
// never reach the window, nor get their markers. Bounded as the live queue
// is, to about a second of frames: beyond it the oldest go. Not locked: its
// owner guards it.

#include "framework/core/GObject.h"

#include <cstddef>
#include <deque>

class OrvaneFrame;

class EarlyFrames {
public:
    void keep(SPtr<OrvaneFrame> frame);
    // Every frame kept, oldest first; none is kept afterwards.
    std::deque<SPtr<OrvaneFrame>> take();

private:
    struct Kept {
        SPtr<OrvaneFrame> frame;
        std::size_t bytes;
    };

    std::deque<Kept> frames_;
    std::size_t bytes_ = 0;
};
