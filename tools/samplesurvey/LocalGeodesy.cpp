/*
 * Turns metre offsets into degrees with two scale factors, computed once in the constructor for
 * the centre's latitude.
 */
#include "tools/samplesurvey/LocalGeodesy.h"

#include <cmath>

namespace samplesurvey {

namespace {
constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
}  // namespace

LocalGeodesy::LocalGeodesy(double latitude, double longitude) : latitude_(latitude), longitude_(longitude)
{
    const double e2 = kFlattening * (2 - kFlattening);
    const double phi = latitude * M_PI / 180;
    // At the equator w is 1, which gives about 110574 m per degree north and 111320 m per degree
    // east; the latter shrinks toward the poles.
    const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
    const double meridian = kSemiMajor * (1 - e2) / (w * std::sqrt(w));
    const double primeVertical = kSemiMajor / std::sqrt(w);
    metresPerDegreeNorth_ = meridian * M_PI / 180;
    metresPerDegreeEast_ = primeVertical * std::cos(phi) * M_PI / 180;
}

LatLon LocalGeodesy::toLatLon(double east, double north) const
{
    return {latitude_ + north / metresPerDegreeNorth_, longitude_ + east / metresPerDegreeEast_};
}

}  // namespace samplesurvey
