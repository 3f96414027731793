#include "sdk/TileGrid.h"

#include "map/projections/ChinaOffset.h"

#include <cmath>

namespace orvanesdk {
namespace {

constexpr int kTileSide = 256;

double worldSide(int zoom) { return std::ldexp(double(kTileSide), zoom); }

// The offset moves points by a few hundred metres and changes by a few
// metres per kilometre, so stepping back by the offset found at the current
// guess converges by a factor of about a thousand per step.
LatLng wgsFromGcj(const LatLng& gcj)
{
    internals::PointLatLng guess = projections::GcjToWgs({gcj.lat, gcj.lng});
    for (int i = 0; i < 4; ++i) {
        const internals::PointLatLng there = projections::WgsToGcj(guess);
        guess = {guess.Lat + gcj.lat - there.Lat, guess.Lng + gcj.lng - there.Lng};
    }
    return {guess.Lat, guess.Lng};
}

}  // namespace

WorldPixel TileGrid::mercatorPixel(const LatLng& point, int zoom)
{
    const double side = worldSide(zoom);
    const double s = std::sin(point.lat * M_PI / 180);
    return {(point.lng + 180) / 360 * side, (0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * side};
}

LatLng TileGrid::mercatorLatLng(const WorldPixel& pixel, int zoom)
{
    const double side = worldSide(zoom);
    const double v = 0.5 - pixel.y / side;
    return {90 - 360 * std::atan(std::exp(-2 * M_PI * v)) / M_PI, pixel.x / side * 360 - 180};
}

double TileGrid::metresPerPixel(int zoom) { return 2 * kHalfWorldMetres / worldSide(zoom); }

WorldPixel TileGrid::toPixel(const LatLng& wgs, int zoom) const
{
    if (!chinaOffset_)
        return mercatorPixel(wgs, zoom);
    const internals::PointLatLng gcj = projections::WgsToGcj({wgs.lat, wgs.lng});
    return mercatorPixel({gcj.Lat, gcj.Lng}, zoom);
}

LatLng TileGrid::toLatLng(const WorldPixel& pixel, int zoom) const
{
    const LatLng shown = mercatorLatLng(pixel, zoom);
    return chinaOffset_ ? wgsFromGcj(shown) : shown;
}

}  // namespace orvanesdk
