#pragma once

#include "map/internals/PureProjection.h"

namespace projections {

// Equirectangular world two tiles wide and one high at zoom 0. Pixels are
// not clipped to the world image: longitude 180 lands one past the last
// pixel. The two tile services that use it differ only in tile size.
template <int TilePixels>
class PlateCarree : public internals::PureProjection {
public:
    using internals::PureProjection::LatLngToPixel;
    using internals::PureProjection::PixelToLatLng;

    core::IntSize TilePixelSize() const override;
    double SemiMajorAxis() const override;
    double EllipsoidFlattening() const override;
    core::Point LatLngToPixel(double lat, double lng, const int& zoom) const override;
    internals::PointLatLng PixelToLatLng(int x, int y, const int& zoom) const override;
    QString ProjectionName() const override;
    core::IntSize MinTileIndex(const int& zoom) const override;
    core::IntSize MaxTileIndex(const int& zoom) const override;

private:
    const double MinLatitude = -85.05112878;
    const double MaxLatitude = 85.05112878;
    const double MinLongitude = -180.0;
    const double MaxLongitude = 180.0;
    const core::IntSize TileSize{TilePixels, TilePixels};
};

template <>
QString PlateCarree<512>::ProjectionName() const;
template <>
QString PlateCarree<256>::ProjectionName() const;

extern template class PlateCarree<512>;
extern template class PlateCarree<256>;

using PlateCarreeProjection = PlateCarree<512>;
// The Turkish tile service's cut of the same world.
using PlateCarreeProjectionPergo = PlateCarree<256>;

}  // namespace projections
