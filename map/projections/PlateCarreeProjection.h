#pragma once

#include "map/internals/PureProjection.h"

namespace projections {

// Equirectangular world two tiles wide and one high at zoom 0, with
// 512-pixel tiles. Pixels are not clipped to the world image: longitude 180
// lands one past the last pixel.
class PlateCarreeProjection : public internals::PureProjection {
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
    const core::IntSize TileSize{512, 512};
};

// The same world cut into 256-pixel tiles, for the Turkish tile service.
class PlateCarreeProjectionPergo : public internals::PureProjection {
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
    const core::IntSize TileSize{256, 256};
};

}  // namespace projections
