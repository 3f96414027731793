#include "project/network/FrameTakenEvent.h"

#include "project/frame/OrvaneFrame.h"

namespace {

SPtr<OrvaneFrame> recordOf(const OrvaneFrame& taken)
{
    auto record = std::make_shared<OrvaneFrame>(taken._id, taken._timestamp);
    record->_imagePath = taken._imagePath;
    record->_cameraName = taken._cameraName;
    record->_camera = taken._camera;
    record->_gpsAttitude = taken._gpsAttitude;
    return record;
}

}  // namespace

FrameTakenEvent::FrameTakenEvent(const OrvaneFrame& taken) : frame(recordOf(taken)) {}

FrameTakenEvent::~FrameTakenEvent() = default;
