#pragma once

#include "framework/geometry/SO3.h"

namespace Tarnel {

// A rigid transform; the default is the identity.
struct SE3 {
    SO3 rotation;
    Point3d translation;

    Point3d operator*(const Point3d& p) const { return rotation * p + translation; }
};

}  // namespace Tarnel
