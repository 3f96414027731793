#include "sdk/FramePlacement.h"

#include <cmath>

namespace orvanesdk {
namespace {

Tarnel::SO3 product(const Tarnel::SO3& a, const Tarnel::SO3& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Tarnel::SO3 aboutX(double degrees)
{
    const double half = degrees * M_PI / 360;
    return {std::sin(half), 0, 0, std::cos(half)};
}

Tarnel::SO3 aboutZ(double degrees)
{
    const double half = degrees * M_PI / 360;
    return {0, 0, std::sin(half), std::cos(half)};
}

}  // namespace

Tarnel::SO3 cameraRotation(double pitch, double yaw, double roll)
{
    // A level camera looking north has x east, y down and z north: a turn
    // of -90 degrees about east from the east-north-up axes. Pitching about
    // its own x adds to that turn; yaw turns about up, clockwise; roll turns
    // about the camera's own z.
    return product(product(aboutZ(-yaw), aboutX(pitch - 90)), aboutZ(roll));
}

}  // namespace orvanesdk
