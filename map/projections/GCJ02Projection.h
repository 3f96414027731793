#pragma once

#include "map/projections/MercatorProjection.h"

namespace projections {

// Mercator drawn in the GCJ-02 offset system of the Chinese tile services;
// callers keep WGS-84 on both sides.
class GCJ02Projection : public MercatorProjection {
public:
    using MercatorProjection::LatLngToPixel;
    using MercatorProjection::PixelToLatLng;

    core::Point LatLngToPixel(double lat, double lng, const int& zoom) const override;
    internals::PointLatLng PixelToLatLng(int x, int y, const int& zoom) const override;
    QString ProjectionName() const override;
};

}  // namespace projections
