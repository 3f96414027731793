#pragma once
// A straight, level flight at constant speed: where the drone is and how it
// is turned at each picture, for the headers of generated streams.

#include "tools/framesender/FramePacketWriter.h"

namespace orvane::framestream {

struct FlightTrack {
    double latitude = 47.3769;  // start, degrees
    double longitude = 8.5417;
    float altitude = 520;  // metres above sea level
    float height = 100;    // metres above the take-off point
    double heading = 90;   // degrees clockwise from north
    double speed = 10;     // metres per second
    double startTime = 0;  // seconds

    // Position, attitude and time `seconds` after the start; the camera
    // looks straight down and points along the track.
    FrameFields at(double seconds) const;
};

}  // namespace orvane::framestream
