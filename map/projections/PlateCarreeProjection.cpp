/*
 * Maps degrees to pixels and back with one linear scale, degrees per pixel, derived from the
 * world's width at the zoom. Both conversions compute it the same way, so they are inverse except
 * for the truncation to whole pixels. Tile indices and the other properties do not depend on that
 * scale.
 */
#include "map/projections/PlateCarreeProjection.h"

#include <algorithm>
#include <cstdint>

namespace projections {

template <>
QString PlateCarree<512>::ProjectionName() const
{
    return QStringLiteral("PlateCarreeProjection");
}

template <>
QString PlateCarree<256>::ProjectionName() const
{
    return QStringLiteral("PlateCarreeProjectionPergo");
}

template <int TilePixels>
core::IntSize PlateCarree<TilePixels>::TilePixelSize() const
{
    return TileSize;
}

template <int TilePixels>
double PlateCarree<TilePixels>::SemiMajorAxis() const
{
    return 6378137.0;
}

template <int TilePixels>
double PlateCarree<TilePixels>::EllipsoidFlattening() const
{
    return 0.0033528106647474805;
}

template <int TilePixels>
core::IntSize PlateCarree<TilePixels>::MinTileIndex(const int&) const
{
    return {0, 0};
}

// Zoom 2 has 4 rows and gives {7, 3}; a negative zoom counts as 0.
template <int TilePixels>
core::IntSize PlateCarree<TilePixels>::MaxTileIndex(const int& zoom) const
{
    // Two columns of tiles per row; the last index that fits an int.
    const std::int64_t rows = std::int64_t{1} << std::clamp(zoom, 0, 29);
    return {static_cast<int>(2 * rows - 1), static_cast<int>(rows - 1)};
}

// One degree size serves both axes: the world is twice as wide as high.
template <int TilePixels>
core::Point PlateCarree<TilePixels>::LatLngToPixel(double lat, double lng, const int& zoom) const
{
    lat = Clip(lat, MinLatitude, MaxLatitude);
    lng = Clip(lng, MinLongitude, MaxLongitude);
    // In a world 512 pixels wide r is 0.703125: latitude 0, longitude 0 lands on pixel (256, 128),
    // and the northern limit on row 7.
    const double r = 360.0 / WorldWidthPixels(zoom);
    return {static_cast<int>((lng + 180) / r), static_cast<int>((90 - lat) / r)};
}

template <int TilePixels>
internals::PointLatLng PlateCarree<TilePixels>::PixelToLatLng(int x, int y, const int& zoom) const
{
    const double r = 360.0 / WorldWidthPixels(zoom);
    return {90 - y * r, x * r - 180};
}

// The header declares these instantiations extern, so another tile size needs its own line here
// and its own ProjectionName, which has no general body.
template class PlateCarree<512>;
template class PlateCarree<256>;

}  // namespace projections
