/*
 * Moves WGS-84 into GCJ-02 before the base Mercator makes pixels of it, and takes the offset out
 * again after the base has read a pixel.
 */
#include "map/projections/GCJ02Projection.h"

#include "map/projections/ChinaOffset.h"

namespace projections {

core::Point GCJ02Projection::LatLngToPixel(double lat, double lng, const int& zoom) const
{
    const internals::PointLatLng gcj = WgsToGcj({lat, lng});
    // The base is named explicitly because an unqualified call would re-enter this override.
    return MercatorProjection::LatLngToPixel(gcj.Lat, gcj.Lng, zoom);
}

internals::PointLatLng GCJ02Projection::PixelToLatLng(int x, int y, const int& zoom) const
{
    return GcjToWgs(MercatorProjection::PixelToLatLng(x, y, zoom));
}

QString GCJ02Projection::ProjectionName() const
{
    return QStringLiteral("GCJ02Projection");
}

}  // namespace projections
