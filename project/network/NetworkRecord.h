#pragma once
// The GPS/attitude record of a received frame, from its packet's header.

#include "project/frame/GpsAttitudeVector.h"
#include "project/network/FramePacketHeader.h"

// 14 elements: longitude, latitude, altitude, their sigmas, height, 10,
// pitch, yaw, roll, 10, 10, 10. The sigmas are 5, 5, 10 for a longitude
// within +-180 degrees and 1000000 (no fix) otherwise, NaN included. A pitch
// above -30 degrees is taken as looking straight down (-90).
GpsAttitudeVector networkGpsAttitude(const FramePacketHeader& header);
