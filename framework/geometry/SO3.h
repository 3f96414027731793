#pragma once

#include "framework/geometry/Point.h"

namespace Tarnel {

// A rotation as a quaternion, vector part first and scalar last. It is used
// as given: callers keep it unit length, and a longer one scales what it
// rotates by its squared norm.
struct SO3 {
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 1;

    constexpr SO3() = default;
    constexpr SO3(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}

    Point3d operator*(const Point3d& p) const;
};

}  // namespace Tarnel
