/*
 * Draws the line from cached copies of its two waypoints' coordinates. A value change in either
 * waypoint, or the map's mapChanged signal, rereads those coordinates and redraws, whereas
 * RefreshPos only projects the cached ones again. Both paths first drop the line if a waypoint is
 * gone, so a destroyed end is not read.
 */
#include "map/mapcontrol/WaypointLineItem.h"

#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/WayPointItem.h"

#include <QPen>

namespace mapcontrol {

WaypointLineItem::WaypointLineItem(WayPointItem* from, WayPointItem* to, const QColor& colour, MapGraphicItem* map)
    : QGraphicsLineItem(map), start_(from), end_(to), startCoord_(from->Coord()), endCoord_(to->Coord()), map_(map)
{
    setPen(QPen(colour, 1));
    SetLineBetween(startCoord_, endCoord_);
    connect(from, &WayPointItem::WPValuesChanged, this,
            qOverload<WayPointItem*>(&WaypointLineItem::updateWPValues));
    connect(to, &WayPointItem::WPValuesChanged, this, qOverload<WayPointItem*>(&WaypointLineItem::updateWPValues));
    // The line asks for its own deletion as soon as an end dies; the Joined checks cover slots
    // that still run before the deferred deletion happens.
    connect(from, &QObject::destroyed, this, &QObject::deleteLater);
    connect(to, &QObject::destroyed, this, &QObject::deleteLater);
    connect(map, &MapGraphicItem::mapChanged, this, qOverload<>(&WaypointLineItem::updateWPValues));
}

WaypointLineItem::~WaypointLineItem() = default;

bool WaypointLineItem::ConnectsTo(int number) const
{
    return Joined() && (start_->Number() == number || end_->Number() == number);
}

bool WaypointLineItem::DropWhenBroken()
{
    if (Joined())
        return false;
    deleteLater();
    return true;
}

void WaypointLineItem::SetLineBetween(const internals::PointLatLng& a, const internals::PointLatLng& b)
{
    const core::Point p = map_->LatLngToLocal(a);
    const core::Point q = map_->LatLngToLocal(b);
    // An end without a local point leaves the line where it was last drawn.
    if (p.empty || q.empty)
        return;
    setLine(p.X, p.Y, q.X, q.Y);
}

void WaypointLineItem::RefreshPos()
{
    if (DropWhenBroken())
        return;
    SetLineBetween(startCoord_, endCoord_);
}

void WaypointLineItem::updateWPValues(WayPointItem*) { updateWPValues(); }

void WaypointLineItem::updateWPValues()
{
    if (DropWhenBroken())
        return;
    startCoord_ = start_->Coord();
    endCoord_ = end_->Coord();
    SetLineBetween(startCoord_, endCoord_);
}

}  // namespace mapcontrol
