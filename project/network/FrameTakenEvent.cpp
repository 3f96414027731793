/*
 * Gives the event a frame object of its own, built from the taken frame's id, time and record.
 */
#include "project/network/FrameTakenEvent.h"

#include "project/frame/OrvaneFrame.h"

namespace {

SPtr<OrvaneFrame> recordOf(const OrvaneFrame& taken)
{
    auto record = std::make_shared<OrvaneFrame>(taken._id, taken._timestamp);
    // Assigning through the base type copies the FrameRecord part only.
    static_cast<FrameRecord&>(*record) = taken;
    return record;
}

}  // namespace

FrameTakenEvent::FrameTakenEvent(const OrvaneFrame& taken) : frame(recordOf(taken)) {}

FrameTakenEvent::~FrameTakenEvent() = default;
