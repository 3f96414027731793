#include "tools/framesender/FlightTrack.h"

#include <cmath>

namespace orvane::framestream {

namespace {
constexpr double kEarthRadius = 6378137.0;  // WGS 84 equator, metres
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
}  // namespace

FrameFields FlightTrack::at(double seconds) const
{
    // Over the few kilometres of a test flight the earth is flat enough.
    const double distance = speed * seconds;
    const double north = distance * std::cos(heading * kDegree);
    const double east = distance * std::sin(heading * kDegree);
    FrameFields fields;
    fields.time = startTime + seconds;
    fields.latitude = latitude + north / kEarthRadius / kDegree;
    fields.longitude = longitude + east / (kEarthRadius * std::cos(latitude * kDegree)) / kDegree;
    fields.altitude = altitude;
    fields.height = height;
    fields.roll = 0;
    fields.pitch = -90;
    fields.yaw = static_cast<float>(heading);
    return fields;
}

}  // namespace orvane::framestream
