#include "map/projections/MercatorProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace projections {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

core::IntSize MercatorProjection::TilePixelSize() const
{
    return TileSize;
}

double MercatorProjection::SemiMajorAxis() const
{
    return 6378137.0;
}

double MercatorProjection::EllipsoidFlattening() const
{
    return 0.0033528106647474805;
}

core::Point MercatorProjection::LatLngToPixel(double lat, double lng, const int& zoom) const
{
    lat = Clip(lat, MinLatitude, MaxLatitude);
    lng = Clip(lng, MinLongitude, MaxLongitude);

    const double s = std::sin(lat * kPi / 180);
    const double y = std::log((1 + s) / (1 - s)) / 12.566370614359172;
    const double w = WorldSide(zoom);
    const double h = w;

    // Half a pixel before truncating: a pixel's own corner maps back to it.
    const double px = Clip((lng + 180) / 360 * w + 0.5, 0, w - 1);
    const double py = Clip(0.5 + h * (0.5 - y), 0, h - 1);
    return {static_cast<int>(px), static_cast<int>(py)};
}

internals::PointLatLng MercatorProjection::PixelToLatLng(int x, int y, const int& zoom) const
{
    const double w = WorldSide(zoom);
    const double h = w;

    const double u = Clip(x, 0, w - 1) / w - 0.5;
    const double v = 0.5 - Clip(y, 0, h - 1) / h;
    return {90 - 360 * std::atan(std::exp(-2 * kPi * v)) / kPi, 360 * u};
}

QString MercatorProjection::ProjectionName() const
{
    return QStringLiteral("MercatorProjection");
}

core::IntSize MercatorProjection::MinTileIndex(const int&) const
{
    return {0, 0};
}

double MercatorProjection::WorldSide(int zoom) const
{
    // A shift is far cheaper than ldexp and exact for every zoom level a
    // map can have; ldexp covers the rest without overflow.
    if (zoom >= 0 && zoom < 32)
        return static_cast<double>(std::int64_t{TileSize.Width} << zoom);
    return std::ldexp(static_cast<double>(TileSize.Width), zoom);
}

core::IntSize MercatorProjection::MaxTileIndex(const int& zoom) const
{
    // The last index that fits an int.
    const int last = static_cast<int>((std::int64_t{1} << std::clamp(zoom, 0, 30)) - 1);
    return {last, last};
}

}  // namespace projections
