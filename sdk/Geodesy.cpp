/*
 * Converts between geodetic, earth-centred and local east-north-up coordinates. A LocalFrame fixes
 * its origin and three unit axes once; toEnu() projects the offset from the origin onto those
 * axes, and toGeodetic() adds the axes back up and solves for latitude and height.
 */
#include "sdk/Geodesy.h"

#include "map/projections/MercatorProjection.h"

#include <cmath>

namespace orvanesdk {
namespace {

constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kB = kA * (1 - kF);
// The squared eccentricity, about 0.00669438 for this flattening.
constexpr double kE2 = kF * (2 - kF);
constexpr double kDeg = M_PI / 180.0;

double dot(const Point3d& a, const Point3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Point3d ecefFromGeodetic(const Geodetic& g)
{
    // The map library's Mercator projection lies on this same WGS-84
    // ellipsoid; its conversion is the one the rest of the program uses.
    static const projections::MercatorProjection wgs84;
    Point3d ecef;
    wgs84.GeodeticToCartesian(g.lat, g.lng, g.height, ecef.x, ecef.y, ecef.z);
    return ecef;
}

Geodetic geodeticFromEcef(const Point3d& p)
{
    // Bowring's method; two refinements are far below a millimetre at any
    // height a drone reaches.
    const double ep2 = (kA * kA - kB * kB) / (kB * kB);
    const double r = std::hypot(p.x, p.y);
    // First guess of the reduced latitude; atan2 also copes with the poles, where r is 0.
    double beta = std::atan2(kA * p.z, kB * r);
    double phi = 0;
    for (int i = 0; i < 3; ++i) {
        phi = std::atan2(p.z + ep2 * kB * std::pow(std::sin(beta), 3), r - kE2 * kA * std::pow(std::cos(beta), 3));
        // The reduced latitude belonging to the new phi, which the next pass starts from.
        beta = std::atan2((1 - kF) * std::sin(phi), std::cos(phi));
    }
    const double n = kA / std::sqrt(1 - kE2 * std::sin(phi) * std::sin(phi));
    // This form does not divide by cos(phi), so it holds at the poles too.
    const double height = r * std::cos(phi) + (p.z + kE2 * n * std::sin(phi)) * std::sin(phi) - n;
    return {phi / kDeg, std::atan2(p.y, p.x) / kDeg, height};
}

LocalFrame::LocalFrame(const Geodetic& origin) : origin_(ecefFromGeodetic(origin))
{
    const double phi = origin.lat * kDeg;
    const double lambda = origin.lng * kDeg;
    east_ = {-std::sin(lambda), std::cos(lambda), 0};
    north_ = {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
    up_ = {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

Point3d LocalFrame::toEnu(const Geodetic& g) const
{
    const Point3d d = ecefFromGeodetic(g) - origin_;
    return {dot(east_, d), dot(north_, d), dot(up_, d)};
}

Geodetic LocalFrame::toGeodetic(const Point3d& enu) const
{
    // The axes are orthonormal, so this sum exactly undoes the dot products of toEnu().
    return geodeticFromEcef(origin_ + east_ * enu.x + north_ * enu.y + up_ * enu.z);
}

}  // namespace orvanesdk
