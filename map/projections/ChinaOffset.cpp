#include "map/projections/ChinaOffset.h"

#include <cmath>

namespace projections {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kAxis = 6378245.0;  // Krasovsky 1940
constexpr double kEe = 0.006693421622965943;

bool outsideChina(double lat, double lng)
{
    // A point with no position at all is treated as outside: the offset
    // series has nothing to work with.
    if (!std::isfinite(lat) || !std::isfinite(lng))
        return true;
    return lng < 72.004 || lng > 137.8347 || lat < 0.8293 || lat > 55.8271;
}

}  // namespace

internals::PointLatLng WgsToGcj(const internals::PointLatLng& wgs)
{
    const double lat = wgs.Lat;
    const double lng = wgs.Lng;
    if (outsideChina(lat, lng))
        return {lat, lng};

    const double x = lng - 105;
    const double y = lat - 35;
    // The root of the whole number of degrees, not of |x|: the services'
    // grid is built that way and moving to the exact root shifts points.
    const double r = std::sqrt(std::abs(static_cast<int>(x)));
    const double w = (20 * std::sin(6 * kPi * x) + 20 * std::sin(2 * kPi * x)) * 2 / 3;

    const double dLat = -100 + 2 * x + 3 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * r + w
                        + (20 * std::sin(kPi * y) + 40 * std::sin(kPi * y / 3)) * 2 / 3
                        + (160 * std::sin(kPi * y / 12) + 320 * std::sin(kPi * y / 30)) * 2 / 3;
    const double dLng = 300 + x + 2 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * r + w
                        + (20 * std::sin(kPi * x) + 40 * std::sin(kPi * x / 3)) * 2 / 3
                        + (150 * std::sin(kPi * x / 12) + 300 * std::sin(kPi * x / 30)) * 2 / 3;

    const double phi = lat / 180 * kPi;
    const double sinPhi = std::sin(phi);
    const double m = 1 - kEe * sinPhi * sinPhi;
    const double sqrtM = std::sqrt(m);
    return {lat + dLat * 180 / ((6335552.717000426 / (m * sqrtM)) * kPi),
            lng + dLng * 180 / ((kAxis / sqrtM) * std::cos(phi) * kPi)};
}

internals::PointLatLng GcjToWgs(const internals::PointLatLng& gcj)
{
    if (outsideChina(gcj.Lat, gcj.Lng))
        return {gcj.Lat, gcj.Lng};
    const internals::PointLatLng shifted = WgsToGcj(gcj);
    return {2 * gcj.Lat - shifted.Lat, 2 * gcj.Lng - shifted.Lng};
}

}  // namespace projections
