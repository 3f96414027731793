/*
 * Turns degree differences into metres and back by multiplying or dividing with the length of one
 * degree at a single latitude, which AtLatitude supplies for both axes. MetresBetween uses the
 * mean latitude and OffsetByMetres the start, so over a north-south distance the two are close to,
 * but not exactly, each other's inverse.
 */
#include "map/mapcontrol/MetreConversions.h"

#include <cmath>

namespace mapcontrol {

namespace {

constexpr double radiansPerDegree = 0.017453292519943;
constexpr double eccentricitySquared = 0.0066943799901413165;
// Equatorial metres per degree, and meridian metres per degree at the
// equator, of the WGS-84 ellipsoid.
constexpr double equatorMetresPerDegree = 111319.49079327169;
constexpr double meridianMetresPerDegree = 110574.27582159248;

struct MetresPerDegree {
    double lng = 0;
    double lat = 0;
};

MetresPerDegree AtLatitude(int model, double latitude)
{
    const double phi = latitude * radiansPerDegree;
    if (model == 1)
        return {std::cos(phi) * equatorMetresPerDegree, equatorMetresPerDegree};
    const double s = std::sin(phi);
    // w is 1 at the equator and about 0.9933 at the poles, so a degree of latitude grows from
    // 110574 m to about 111694 m.
    const double w = 1.0 - eccentricitySquared * s * s;
    return {std::cos(phi) * equatorMetresPerDegree / std::sqrt(w), meridianMetresPerDegree / std::pow(w, 1.5)};
}

}  // namespace

MetresEastNorth MetresBetween(const internals::PointLatLng& from, const internals::PointLatLng& to)
{
    return MetresBetween(0, from, to);
}

MetresEastNorth MetresBetween(int model, const internals::PointLatLng& from, const internals::PointLatLng& to)
{
    const MetresPerDegree m = AtLatitude(model, (from.Lat + to.Lat) / 2);
    return {(to.Lng - from.Lng) * m.lng, (to.Lat - from.Lat) * m.lat};
}

internals::PointLatLng OffsetByMetres(const internals::PointLatLng& from, double east, double north)
{
    const MetresPerDegree m = AtLatitude(0, from.Lat);
    return {from.Lat + north / m.lat, from.Lng + east / m.lng};
}

}  // namespace mapcontrol
