#pragma once

#include "map/internals/PureProjection.h"

namespace projections {

// Mercator on the WGS-84 ellipsoid as the Yandex tile service computes it,
// in its own units of 53.5865938 per metre. Its semi-major axis reports the
// polar radius, which the scale values inherit.
class MercatorProjectionYandex : public internals::PureProjection {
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
    const double MinLongitude = -177.0;
    const double MaxLongitude = 177.0;
    const double RadToDeg = 57.29577951308232;
    const double DegToRad = 0.017453292519943295;
    const double PiDiv4 = 0.7853981633974483;
    const core::IntSize TileSize{256, 256};
};

}  // namespace projections
