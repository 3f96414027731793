/*
 * Runs what follows from a new aircraft position: MoveTo stores it and extends the trail, the map
 * is recentred in follow modes 0 and 1, then waypoints and safety circles are tested. The tests
 * must come after MoveTo, because Distance3D measures from the position and altitude it has just
 * stored.
 */
#include "map/mapcontrol/UAVItem.h"

#include "map/internals/Core.h"
#include "map/mapcontrol/GCSItem.h"
#include "map/mapcontrol/HomeItem.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "map/mapcontrol/WayPointItem.h"

#include <QPointer>

namespace mapcontrol {

UAVItem::UAVItem(MapGraphicItem* map, MapViewWidget* parent, const QString& uavPic)
    : VehicleMarker(map, parent, uavPic, 5, true)
{
}

UAVItem::~UAVItem() = default;

void UAVItem::SetPosition(const internals::PointLatLng& position, const int& altitude, const QColor& color)
{
    if (!MoveTo(position, altitude, QBrush(color)))
        return;
    if (followMode == 0 || followMode == 1)
        view_->core->SetPosition(position);
    update();
    if (markReached)
        MarkReachedWaypoints();
    WatchSafeArea(view_->Home());
    WatchSafeArea(view_->GCS());
}

void UAVItem::MarkReachedWaypoints()
{
    // Receivers of the reached signal may delete waypoints.
    QList<QPointer<WayPointItem>> waypoints;
    for (QGraphicsItem* child : map_->childItems()) {
        if (auto* w = qgraphicsitem_cast<WayPointItem*>(child))
            waypoints << w;
    }
    for (const QPointer<WayPointItem>& w : waypoints) {
        // The pointer is null if a receiver deleted that waypoint earlier in this loop. One 3 m
        // away and 4 m higher is at exactly 5 m, so not yet reached at the default distance.
        if (w && reachDistance > Distance3D(w->Coord(), int(w->Altitude()))) {
            w->SetReached(true);
            emit UAVReachedWayPoint(w->Number(), w);
        }
    }
}

void UAVItem::WatchSafeArea(SafeAreaMarker* marker)
{
    if (!marker)
        return;
    // The marker's safe flag carries the state between calls; a distance of exactly safeArea
    // counts as inside.
    if (Distance3D(marker->Coord(), marker->altitude) > marker->safeArea) {
        if (marker->safe) {
            marker->SetSafe(false);
            emit UAVLeftSafetyBouble(Coord());
        }
    } else if (!marker->safe) {
        marker->SetSafe(true);
    }
}

}  // namespace mapcontrol
