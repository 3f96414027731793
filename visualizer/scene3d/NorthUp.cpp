#include "visualizer/scene3d/NorthUp.h"

#include <algorithm>
#include <cmath>

namespace {

double dot(const Point3d& a, const Point3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point3d cross(const Point3d& a, const Point3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const Point3d& p)
{
    return std::sqrt(dot(p, p));
}

Point3d unit(const Point3d& p)
{
    const double l = length(p);
    return l > 0 ? p * (1 / l) : p;
}

// The part of `v` across `axis` (a unit vector).
Point3d across(const Point3d& v, const Point3d& axis)
{
    return v - axis * dot(v, axis);
}

// Rotation matrix with the columns x, y, z (orthonormal, right-handed) as a
// quaternion.
Tarnel::SO3 fromColumns(const Point3d& x, const Point3d& y, const Point3d& z)
{
    const double m00 = x.x, m10 = x.y, m20 = x.z;
    const double m01 = y.x, m11 = y.y, m21 = y.z;
    const double m02 = z.x, m12 = z.y, m22 = z.z;
    const double trace = m00 + m11 + m22;
    if (trace > 0) {
        const double s = 0.5 / std::sqrt(trace + 1);
        return {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25 / s};
    }
    if (m00 > m11 && m00 > m22) {
        const double s = 2 * std::sqrt(1 + m00 - m11 - m22);
        return {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    if (m11 > m22) {
        const double s = 2 * std::sqrt(1 + m11 - m00 - m22);
        return {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    const double s = 2 * std::sqrt(1 + m22 - m00 - m11);
    return {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
}

// Earth-centred positions lie this far from the centre at least (the
// lowest ground, with room to spare).
constexpr double kEarthCentredBeyond = 6.0e6;

}  // namespace

GroundAxes groundAxesAt(const std::optional<Point3d>& gps)
{
    GroundAxes axes;
    if (!gps || length(*gps) < kEarthCentredBeyond)
        return axes;
    axes.up = unit(*gps);
    const Point3d towardsPole = across({0, 0, 1}, axes.up);
    // At a pole every way is south: take the prime meridian's.
    axes.north = length(towardsPole) > 1e-9 ? unit(towardsPole) : unit(across({-1, 0, 0}, axes.up));
    return axes;
}

Tarnel::SO3 northUpView(const Point3d& viewAxis, const GroundAxes& ground)
{
    // A line of sight that hardly falls shows the ground edge-on.
    Point3d z = unit(viewAxis);
    if (!(dot(z, ground.up) < -0.1))
        z = ground.up * -1.0;
    Point3d pictureUp = across(ground.north, z);
    if (length(pictureUp) < 1e-9)
        pictureUp = across(ground.up, z);
    const Point3d y = unit(pictureUp) * -1.0;
    return fromColumns(cross(y, z), y, z);
}
