#pragma once
// The web map's projection written from its formula, apart from the map
// engine's own: what the tests hold the engine's placements against.

#include <QPointF>

#include <cmath>

namespace orvane::test {

// The world pixel of a place at a zoom level: the world is 256 * 2^zoom
// pixels square, x growing east from 180 W, y south from the north edge.
inline QPointF webMercatorPixel(double lat, double lon, int zoom)
{
    const double size = 256 * std::ldexp(1.0, zoom);
    const double phi = lat * M_PI / 180;
    return {(lon + 180) / 360 * size, (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) / 2 * size};
}

}  // namespace orvane::test
