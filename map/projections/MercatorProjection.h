#pragma once

#include "map/internals/PureProjection.h"

namespace projections {

// Spherical ("web") Mercator of the common tile services: 256-pixel tiles,
// one tile at zoom 0. Longitude clips at +-177 rather than +-180, which
// keeps the pixel round trip exact across the whole clipped range.
class MercatorProjection : public internals::PureProjection {
public:
    using internals::PureProjection::LatLngToPixel;
    using internals::PureProjection::PixelToLatLng;

    core::IntSize TilePixelSize() const override;
    double SemiMajorAxis() const override;
    double EllipsoidFlattening() const override;
    core::Point LatLngToPixel(double lat, double lng, const int& zoom) const override;
    // The top-left corner of the pixel; pixels outside the world image are
    // taken from its edge.
    internals::PointLatLng PixelToLatLng(int x, int y, const int& zoom) const override;
    QString ProjectionName() const override;
    core::IntSize MinTileIndex(const int& zoom) const override;
    core::IntSize MaxTileIndex(const int& zoom) const override;

protected:
    // The world image's side in pixels, the same as WorldSizePixels but
    // without the chain of virtual calls on the hot path, and in doubles
    // so that no zoom level overflows it.
    double WorldSide(int zoom) const;

    const double MinLatitude = -85.05112878;
    const double MaxLatitude = 85.05112878;
    const double MinLongitude = -177.0;
    const double MaxLongitude = 177.0;
    const core::IntSize TileSize{256, 256};
};

}  // namespace projections
