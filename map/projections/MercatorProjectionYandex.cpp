/*
 * Converts between degrees and world pixels on an ellipsoidal Mercator map. Both directions pass
 * through metres and fixed units, sharing the constants below and unitsPerPixel, so a change to
 * one needs its counterpart in the other. The remaining methods report fixed properties and the
 * tile range.
 */
#include "map/projections/MercatorProjectionYandex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace projections {

namespace {

constexpr double kAxis = 6378137.0;
constexpr double kEccentricity = 0.0818191908426;
constexpr double kHalfEquator = 20037508.342789;
constexpr double kUnitsPerMetre = 53.5865938;
constexpr double kHalfPi = 1.5707963267948966;

// Zoom 23 gives 1, zoom 0 gives 8388608 and zoom 24 gives 0.5. The world is 2 * 20037508.342789 *
// 53.5865938 units wide, so about 256 pixels at zoom 0.
double unitsPerPixel(int zoom)
{
    return std::pow(2.0, 23 - zoom);
}

}  // namespace

core::IntSize MercatorProjectionYandex::TilePixelSize() const
{
    return TileSize;
}

double MercatorProjectionYandex::SemiMajorAxis() const
{
    return 6356752.3142;
}

double MercatorProjectionYandex::EllipsoidFlattening() const
{
    return 0.0033528106647474805;
}

QString MercatorProjectionYandex::ProjectionName() const
{
    return QStringLiteral("MercatorProjectionYandex");
}

core::IntSize MercatorProjectionYandex::MinTileIndex(const int&) const
{
    return {0, 0};
}

core::IntSize MercatorProjectionYandex::MaxTileIndex(const int& zoom) const
{
    // The last index that fits an int.
    const int last = static_cast<int>((std::int64_t{1} << std::clamp(zoom, 0, 30)) - 1);
    return {last, last};
}

core::Point MercatorProjectionYandex::LatLngToPixel(double lat, double lng, const int& zoom) const
{
    // At a pole the logarithm below would have no finite value.
    lat = Clip(lat, MinLatitude, MaxLatitude);
    lng = Clip(lng, MinLongitude, MaxLongitude);
    const double phi = lat * DegToRad;

    const double t1 = std::tan(0.5 * phi + PiDiv4);
    // The ellipsoid's correction to the spherical term t1; with an eccentricity of 0 it would be
    // 1.
    const double t2 = std::pow(std::tan(0.5 * std::asin(kEccentricity * std::sin(phi)) + PiDiv4), kEccentricity);
    const double p = unitsPerPixel(zoom);
    const double x = (lng * DegToRad * kAxis + kHalfEquator) * kUnitsPerMetre / p;
    const double y = kUnitsPerMetre * (kHalfEquator - std::log(t1 / t2) * kAxis) / p;
    return {static_cast<int>(x), static_cast<int>(y)};
}

internals::PointLatLng MercatorProjectionYandex::PixelToLatLng(int x, int y, const int& zoom) const
{
    const double p = unitsPerPixel(zoom);
    const double chi = kHalfPi - 2 * std::atan(1 / std::exp((kHalfEquator - y * p / kUnitsPerMetre) / kAxis));
    // chi is the latitude a sphere would have at this northing; the sine series turns it into the
    // ellipsoid's latitude without iterating.
    const double phi = chi + 0.00335655146887969 * std::sin(2 * chi) + 6.57187271079536e-06 * std::sin(4 * chi)
                       + 1.764564338702e-08 * std::sin(6 * chi) + 5.328478445e-11 * std::sin(8 * chi);
    return {phi * RadToDeg, ((x * p) / kUnitsPerMetre - kHalfEquator) / kAxis * RadToDeg};
}

}  // namespace projections
