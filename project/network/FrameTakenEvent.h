#pragma once
// Tells the receiver of a live stream that the run took a frame to map it.
// Only such frames are marked on the map: the frames the run never takes
// (more came than it could map) are counted as skipped and get no marker,
// so the markers do not grow with the rate of the stream. The event holds
// the frame's record without its picture, so it costs next to nothing while
// it waits for the GUI.

#include "framework/core/GEvent.h"

class OrvaneFrame;

class FrameTakenEvent : public Tarnel::GEvent {
public:
    // `taken`'s id, time and whole record (FrameRecord), without pictures.
    explicit FrameTakenEvent(const OrvaneFrame& taken);
    ~FrameTakenEvent() override;

    std::string type() override { return "FrameTakenEvent"; }

    const SPtr<OrvaneFrame> frame;
};
