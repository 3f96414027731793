#pragma once

#include "framework/geometry/SO3.h"

namespace Tarnel {

// A similarity transform (frame poses); the default is the identity.
struct SIM3 {
    SO3 rotation;
    Point3d translation;
    double scale = 1;

    Point3d operator*(const Point3d& p) const { return rotation * (p * scale) + translation; }
};

}  // namespace Tarnel
