/*
 * Spherical trigonometry on points held in degrees: both functions turn their input into radians,
 * work there and turn the result back. They keep no state.
 */
#include "map/mapcontrol/GreatCircle.h"

#include <cmath>

namespace mapcontrol {

namespace {
constexpr double radiansPerDegree = 0.017453292519943295;
constexpr double degreesPerRadian = 57.29577951308232;
constexpr double earthRadiusKm = 6371.0;
}  // namespace

double Bearing(const internals::PointLatLng& from, const internals::PointLatLng& to)
{
    const double phi1 = from.Lat * radiansPerDegree;
    const double phi2 = to.Lat * radiansPerDegree;
    const double dLambda = (to.Lng - from.Lng) * radiansPerDegree;
    // The first argument is the eastward part and the second the northward, so 0 is north and
    // angles grow clockwise. From (0, 0) to a point due west atan2 gives -90, which ends as 270;
    // due east gives 90, then 450, then 90 again.
    double theta = std::atan2(std::cos(phi2) * std::sin(dLambda),
                              std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda))
        * degreesPerRadian;
    // atan2 gives (-180, 180]: one turn up for the negative half, and the
    // loops only guard the edges that rounding may reach.
    theta += 360;
    while (theta < 0)
        theta += 360;
    while (theta >= 360)
        theta -= 360;
    return theta;
}

internals::PointLatLng DestinationPoint(const internals::PointLatLng& source, double bearing, double distance)
{
    const double phi1 = source.Lat * radiansPerDegree;
    const double lambda1 = source.Lng * radiansPerDegree;
    const double theta = bearing * radiansPerDegree;
    // Distance as an angle at the earth's centre: 6371 km is one radian.
    const double delta = distance / earthRadiusKm;
    const double phi2 = std::asin(std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta));
    const double lambda2 = lambda1
        + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1), std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    return {phi2 * degreesPerRadian, lambda2 * degreesPerRadian};
}

}  // namespace mapcontrol
