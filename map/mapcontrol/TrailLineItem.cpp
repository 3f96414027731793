/*
 * Keeps a segment's two end coordinates and its pen; the line stays empty until
 * VehicleMarker::RefreshPos converts them to pixels.
 */
#include "map/mapcontrol/TrailLineItem.h"

#include <QPen>

namespace mapcontrol {

TrailLineItem::TrailLineItem(const internals::PointLatLng& coord1, const internals::PointLatLng& coord2,
                             const QBrush& color, QGraphicsItem* parent)
    : QGraphicsLineItem(parent), coord1(coord1), coord2(coord2), brush_(color)
{
    setPen(QPen(brush_, 1));
}

}  // namespace mapcontrol
