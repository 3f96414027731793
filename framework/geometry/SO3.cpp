#include "framework/geometry/SO3.h"

namespace Tarnel {

Point3d SO3::operator*(const Point3d& p) const
{
    // q * (p, 0) * conj(q), written out; no normalisation on purpose.
    const double rx = w * p.x + y * p.z - z * p.y;
    const double ry = w * p.y + z * p.x - x * p.z;
    const double rz = w * p.z + x * p.y - y * p.x;
    const double rw = -x * p.x - y * p.y - z * p.z;
    return {w * rx - x * rw - z * ry + y * rz,
            w * ry - y * rw - x * rz + z * rx,
            w * rz - z * rw - y * rx + x * ry};
}

}  // namespace Tarnel
