/*
 * Gives the vehicle marker a 50-pixel argument and a green trail brush, and repaints only when
 * MoveTo returns true.
 */
#include "map/mapcontrol/GPSItem.h"

namespace mapcontrol {

GPSItem::GPSItem(MapGraphicItem* map, MapViewWidget* parent, const QString& uavPic)
    : VehicleMarker(map, parent, uavPic, 50, false)
{
}

GPSItem::~GPSItem() = default;

void GPSItem::SetPosition(const internals::PointLatLng& position, const int& altitude)
{
    if (MoveTo(position, altitude, QBrush(Qt::green)))
        update();
}

}  // namespace mapcontrol
