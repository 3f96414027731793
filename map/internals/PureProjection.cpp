/*
 * Derives tile counts, world sizes, ground resolution and tile lists from the few conversions and
 * constants a concrete projection supplies, and adds ellipsoid and great-circle geometry. A tile
 * list starts from geographic corners, which pass through the virtual LatLngToPixel and
 * PixelToTile and are then limited by MaxTileIndex. Nothing is stored between calls. Points come
 * in degrees, while the meridian and longitude-wrapping helpers work in radians.
 */
#include "map/internals/PureProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace internals {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kEarthRadiusKm = 6371.0;

}  // namespace

PureProjection::~PureProjection() = default;

QString PureProjection::ProjectionName() const
{
    return QStringLiteral("PureProjection");
}

// Integer division drops the remainder: with tiles 256 pixels wide, pixel 511 lies in tile 1 and
// pixel 512 in tile 2.
core::Point PureProjection::PixelToTile(const core::Point& pixel) const
{
    const core::IntSize tile = TilePixelSize();
    return {pixel.X / tile.Width, pixel.Y / tile.Height};
}

core::Point PureProjection::TileToPixel(const core::Point& tile) const
{
    const core::IntSize size = TilePixelSize();
    return {tile.X * size.Width, tile.Y * size.Height};
}

// Both indices are inclusive, hence the + 1: indices 0 to 7 make 8 tiles.
core::IntSize PureProjection::TileCountXY(const int& zoom) const
{
    const core::IntSize min = MinTileIndex(zoom);
    const core::IntSize max = MaxTileIndex(zoom);
    return {max.Width - min.Width + 1, max.Height - min.Height + 1};
}

core::IntSize PureProjection::WorldSizePixels(const int& zoom) const
{
    const core::IntSize count = TileCountXY(zoom);
    const core::IntSize tile = TilePixelSize();
    return {count.Width * tile.Width, count.Height * tile.Height};
}

double PureProjection::WorldWidthPixels(const int& zoom) const
{
    return double(TileCountXY(zoom).Width) * TilePixelSize().Width;
}

// The length of the parallel at lat spread over the world's pixel width, so at 60 degrees a pixel
// spans half the ground it spans at the equator.
double PureProjection::MetresPerPixel(const int& zoom, const double& lat) const
{
    return (2 * std::cos(lat * kDegToRad)) * kPi * SemiMajorAxis() / WorldWidthPixels(zoom);
}

core::Point PureProjection::LatLngToPixel(const PointLatLng& p, const int& zoom) const
{
    return LatLngToPixel(p.Lat, p.Lng, zoom);
}

PointLatLng PureProjection::PixelToLatLng(const core::Point& p, const int& zoom) const
{
    return PixelToLatLng(p.X, p.Y, zoom);
}

int PureProjection::TileCount(const int& zoom) const
{
    const core::IntSize count = TileCountXY(zoom);
    return count.Width * count.Height;
}

// Haversine formula. The factor 0.5 makes dLat and dLng half differences, as the squared sines
// need; one degree along a meridian gives about 111.2 km.
double PureProjection::DistanceKm(const PointLatLng& p1, const PointLatLng& p2)
{
    const double dLat = (p2.Lat - p1.Lat) * kDegToRad * 0.5;
    const double dLng = (p2.Lng - p1.Lng) * kDegToRad * 0.5;
    const double sinLat = std::sin(dLat);
    const double sinLng = std::sin(dLng);
    const double a = std::cos(p1.Lat * kDegToRad) * std::cos(p2.Lat * kDegToRad) * sinLng * sinLng + sinLat * sinLat;
    return 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a)) * kEarthRadiusKm;
}

QList<core::Point> PureProjection::TilesInArea(const RectLatLng& rect, const int& zoom, const int& padding) const
{
    const core::Point topLeft = PixelToTile(LatLngToPixel(rect.Lat, rect.Lng, zoom));
    const core::Point bottomRight =
        PixelToTile(LatLngToPixel(rect.Lat - rect.HeightLat, rect.Lng + rect.WidthLng, zoom));
    const core::IntSize last = MaxTileIndex(zoom);

    // Limiting the ranges first keeps the walk proportional to the tiles
    // listed, whatever the padding; 64 bits keep the padded edges exact.
    const auto range = [&](int from, int to, int maxIndex) {
        // With from 2, to 3, padding 2 and a maxIndex of 4, the range is 0 to 4. If from ends up
        // beyond to, the loops below do not run and the list stays empty.
        return std::make_pair(std::max<std::int64_t>(0, std::int64_t(from) - padding),
                              std::min<std::int64_t>(maxIndex, std::int64_t(to) + padding));
    };
    const auto [x0, x1] = range(topLeft.X, bottomRight.X, last.Width);
    const auto [y0, y1] = range(topLeft.Y, bottomRight.Y, last.Height);

    QList<core::Point> tiles;
    for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t y = y0; y <= y1; ++y)
            tiles.append(core::Point(int(x), int(y)));
    return tiles;
}

// The height must be in the unit of SemiMajorAxis, which is also the unit of x, y and z.
void PureProjection::GeodeticToCartesian(const double& lat, const double& lng, const double& height,
                                         double& x, double& y, double& z) const
{
    const double a = SemiMajorAxis();
    const double b = a * (1 - EllipsoidFlattening());
    const double ratio2 = (b / a) * (b / a);
    // The squared eccentricity; it is 0 for a sphere, where n is then simply a.
    const double e2 = 1 - ratio2;
    const double phi = lat * kDegToRad;
    const double lambda = lng * kDegToRad;
    const double sinPhi = std::sin(phi);
    // The distance from the surface along its normal to the polar axis. Only the part down to the
    // equatorial plane counts for z, so n is scaled by ratio2 there and the height is not.
    const double n = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    x = (n + height) * std::cos(phi) * std::cos(lambda);
    y = (n + height) * std::cos(phi) * std::sin(lambda);
    z = (n * ratio2 + height) * sinPhi;
}

// Bowring's closed formula: theta is a first estimate of the reduced latitude, and one correction
// turns it into the geodetic latitude without iterating. The height is not returned.
void PureProjection::CartesianToGeodetic(const double& x, const double& y, const double& z,
                                         double& lat, double& lng) const
{
    const double f = EllipsoidFlattening();
    // Equals 1 - (1 - f) * (1 - f), the same squared eccentricity that GeodeticToCartesian uses.
    const double e2 = f * (2 - f);
    const double a = SemiMajorAxis();
    const double p = std::sqrt(x * x + y * y);
    const double theta = std::atan2(z, p * (1 - f));
    const double sinTheta = std::sin(theta);
    const double cosTheta = std::cos(theta);
    lng = std::atan2(y, x) / kDegToRad;
    lat = std::atan2(z + (e2 / (1 - f)) * a * sinTheta * sinTheta * sinTheta,
                     p - e2 * a * cosTheta * cosTheta * cosTheta) / kDegToRad;
}

// Zones are six degrees wide and count from 1 at -180; longitude 9 gives 189 / 6 + 1 = 32.5, which
// is cut to zone 32.
int PureProjection::UtmZone(const double& lng)
{
    return static_cast<int>((lng + 180) / 6 + 1);
}

// Zero counts as positive, so the result is never 0.
double PureProjection::Sign(const double& x)
{
    return x < 0 ? -1.0 : 1.0;
}

void PureProjection::SinCos(const double& angle, double& sin, double& cos)
{
    sin = std::sin(angle);
    cos = std::cos(angle);
}

// The four series take the squared eccentricity. At x = 0 this one is 1 and the others are 0, so
// MeridianArc returns phi itself, as on a unit circle.
double PureProjection::SeriesE0(const double& x)
{
    return 1.0 - 0.25 * x * (1.0 + 0.0625 * x * (3.0 + 1.25 * x));
}

double PureProjection::SeriesE1(const double& x)
{
    return 0.375 * x * (1.0 + 0.25 * x * (1.0 + 0.46875 * x));
}

double PureProjection::SeriesE2(const double& x)
{
    return 0.05859375 * x * x * (1.0 + 0.75 * x);
}

double PureProjection::SeriesE3(const double& x)
{
    return x * x * x * 0.011393229166666666;  // 35/3072
}

// The arc from the equator to phi for a semi-major axis of 1; all four coefficients must come from
// the same ellipsoid.
double PureProjection::MeridianArc(const double& e0, const double& e1, const double& e2, const double& e3,
                                   const double& phi)
{
    return e0 * phi - e1 * std::sin(2 * phi) + e2 * std::sin(4 * phi) - e3 * std::sin(6 * phi);
}

double PureProjection::WrapLongitude(double x)
{
    constexpr double twoPi = 2 * kPi;
    constexpr double intMax = 2147483647.0;
    // k1 and k2 are whole numbers of turns, so taking multiples of them off a huge value keeps its
    // direction and leaves less for the next pass.
    constexpr double k1 = twoPi * intMax;
    constexpr double k2 = twoPi * 4.61168601e18;
    // The integer part of |v| is below a whole number n exactly when |v|
    // itself is; comparing the doubles avoids converting values that have
    // no 64-bit integer part.
    const auto below = [](double v, double n) { return std::fabs(v) < n; };
    const auto stepToward = [&](double v) { return v >= 0 ? v - twoPi : v + twoPi; };

    // For example 7.5 pi loses three whole turns in the first pass and becomes 1.5 pi; the second
    // steps it to -0.5 pi. The negated test lets NaN in, and it is still NaN after five passes.
    for (int pass = 0; pass < 5 && !(std::fabs(x) <= kPi); ++pass) {
        if (below(x / kPi, 2))
            x = stepToward(x);
        else if (below(x / twoPi, intMax))
            x -= std::trunc(x / twoPi) * twoPi;
        else if (below(x / k1, intMax))
            x -= std::trunc(x / k1) * k1;
        else if (below(x / k2, intMax))
            x -= std::trunc(x / k2) * k2;
        else
            x = stepToward(x);
    }
    return x;
}

}  // namespace internals
