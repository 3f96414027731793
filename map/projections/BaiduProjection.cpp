/*
 * Turns WGS-84 into pixels by applying the GCJ-02 offset, the BD-09 twist and then the base
 * Mercator; pixels come back through the opposite steps in reverse order.
 */
#include "map/projections/BaiduProjection.h"

#include "map/projections/ChinaOffset.h"

#include <cmath>

namespace projections {

namespace {

// The BD-09 twist uses pi itself, not the 3000 pi / 180 of other BD-09
// formulas: the tiles this projection addresses were made that way.
constexpr double kPi = 3.141592653589793;
constexpr double kLatShift = 0.006;
constexpr double kLngShift = 0.0065;

}  // namespace

core::Point BaiduProjection::LatLngToPixel(double lat, double lng, const int& zoom) const
{
    const internals::PointLatLng g = WgsToGcj({lat, lng});
    const double a = g.Lat;
    const double b = g.Lng;
    const double z = std::sqrt(a * a + b * b) + 0.00002 * std::sin(kPi * a);
    const double theta = std::atan2(a, b) + 0.000003 * std::cos(kPi * b);
    // For a GCJ-02 point at latitude 30, longitude 110 the radius stays the same and the angle
    // grows by 0.000003, which after the shifts gives about 30.00633, 110.00641.
    return MercatorProjection::LatLngToPixel(z * std::sin(theta) + kLatShift, z * std::cos(theta) + kLngShift, zoom);
}

internals::PointLatLng BaiduProjection::PixelToLatLng(int x, int y, const int& zoom) const
{
    const internals::PointLatLng bd = MercatorProjection::PixelToLatLng(x, y, zoom);
    const double px = bd.Lng - kLngShift;
    const double py = bd.Lat - kLatShift;
    // The correction is evaluated at the BD-09 point less its shift, because the GCJ-02 point is
    // not known yet, so this inverse is approximate.
    const double z = std::sqrt(px * px + py * py) - 0.00002 * std::sin(kPi * py);
    const double theta = std::atan2(py, px) - 0.000003 * std::cos(kPi * px);
    return GcjToWgs({z * std::sin(theta), z * std::cos(theta)});
}

QString BaiduProjection::ProjectionName() const
{
    return QStringLiteral("BaiduProjection");
}

}  // namespace projections
