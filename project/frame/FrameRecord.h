#pragma once
// What the program records of a frame besides its pictures: its image file,
// camera and GPS/attitude record. Kept together so that whoever copies a
// frame's record (a marker of a live frame, without its picture) copies it
// whole, a field added later included.

#include "framework/camera/Camera.h"
#include "project/frame/GpsAttitudeVector.h"

#include <string>

struct FrameRecord {
    std::string _imagePath;  // local 8-bit encoding; empty for a received picture
    std::string _cameraName;
    Tarnel::Camera _camera;
    GpsAttitudeVector _gpsAttitude;
};
