#include "project/network/NetworkRecord.h"

#include <cmath>

namespace {

constexpr double kMissing = 1000000;

}  // namespace

GpsAttitudeVector networkGpsAttitude(const FramePacketHeader& header)
{
    const double longitude = header.longitude();
    const bool haveFix = std::fabs(longitude) <= 180;
    double pitch = header.pitch();
    // The mapping works on pictures taken looking down: a camera reported
    // closer to level is taken as nadir. NaN compares false and stays.
    if (pitch > -30)
        pitch = -90;
    return {longitude,
            header.latitude(),
            header.altitude(),
            haveFix ? 5.0 : kMissing,
            haveFix ? 5.0 : kMissing,
            haveFix ? 10.0 : kMissing,
            header.height(),
            10,
            pitch,
            header.yaw(),
            header.roll(),
            10,
            10,
            10};
}
