#pragma once

#include "map/projections/MercatorProjection.h"

namespace projections {

// Mercator drawn in Baidu's BD-09 system: the GCJ-02 offset and then a
// second twist that applies everywhere, inside China or not.
class BaiduProjection : public MercatorProjection {
public:
    using MercatorProjection::LatLngToPixel;
    using MercatorProjection::PixelToLatLng;

    core::Point LatLngToPixel(double lat, double lng, const int& zoom) const override;
    internals::PointLatLng PixelToLatLng(int x, int y, const int& zoom) const override;
    QString ProjectionName() const override;
};

}  // namespace projections
