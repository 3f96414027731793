// The map view's single markers, numbered aircraft, great-circle helpers
// and the ripper.

#include "map/internals/Core.h"
#include "map/mapcontrol/CircularFlightItem.h"
#include "map/mapcontrol/DistanceMeasureItem.h"
#include "map/mapcontrol/GCSItem.h"
#include "map/mapcontrol/GPSItem.h"
#include "map/mapcontrol/GreatCircle.h"
#include "map/mapcontrol/GuidedTargetItem.h"
#include "map/mapcontrol/HomeItem.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapRipper.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "map/mapcontrol/UAVItem.h"
#include "map/mapcontrol/WayPointItem.h"

#include <QGraphicsItemGroup>

namespace mapcontrol {

namespace {

// The icon each aircraft marker starts with. A picture set by SetUavPic is lost when the marker is
// hidden, as showing it again makes a new one with this icon.
const QString vehicleIcon = QStringLiteral(":/uavs/images/mapquad.png");

// Makes the marker a child of the map when shown and it is missing; deletes
// it when hidden.
template <typename Item>
void ShowMarker(bool show, QPointer<Item>& field, MapViewWidget* view)
{
    if (show) {
        if (!field) {
            field = new Item(view->map, view);
            field->setParentItem(view->map);
        }
    } else {
        // The QPointer clears itself when the marker goes, here or elsewhere, so no reset is
        // needed and the next show makes a new one. Deleting null does nothing.
        delete field.data();
    }
}

}  // namespace

// The aircraft and GPS markers are shown and hidden together but checked one by one, so if just
// one has gone, only that one is made again.
void MapViewWidget::SetShowUAV(const bool& value)
{
    if (value) {
        if (!uav) {
            uav = new UAVItem(map, this, vehicleIcon);
            uav->setParentItem(map);
            // The marker tells; the map view passes it on to its own
            // listeners.
            connect(uav, &UAVItem::UAVLeftSafetyBouble, this, &MapViewWidget::UAVLeftSafetyBouble);
            connect(uav, &UAVItem::UAVReachedWayPoint, this, &MapViewWidget::UAVReachedWayPoint);
        }
        if (!gps) {
            gps = new GPSItem(map, this, vehicleIcon);
            gps->setParentItem(map);
        }
        return;
    }
    // The trails are removed through their markers, so this has to come before the markers are
    // deleted.
    if (uav)
        uav->DeleteTrail();
    if (gps)
        gps->DeleteTrail();
    delete uav.data();
    delete gps.data();
}

// This and the next four setters differ only in the field, whose type tells ShowMarker what to
// make. Such a type needs a constructor taking the map item and the view.
void MapViewWidget::SetShowHome(const bool& value) { ShowMarker(value, home, this); }

void MapViewWidget::SetShowGCS(const bool& value) { ShowMarker(value, gcs, this); }

void MapViewWidget::SetShowGuidedTarget(const bool& value) { ShowMarker(value, guidedTarget, this); }

void MapViewWidget::SetShowDistanceMeasure(const bool& value) { ShowMarker(value, distanceMeasure, this); }

void MapViewWidget::SetShowCircularFlight(const bool& value) { ShowMarker(value, circularFlight, this); }

// Reaches only the two single markers that exist now; the name is not kept for later ones, and
// numbered aircraft keep their icons.
void MapViewWidget::SetUavPic(const QString& name)
{
    if (uav)
        uav->SetIcon(name);
    if (gps)
        gps->SetIcon(name);
}

UAVItem* MapViewWidget::UAV() const { return uav; }
GPSItem* MapViewWidget::GPS() const { return gps; }
HomeItem* MapViewWidget::Home() const { return home; }
GCSItem* MapViewWidget::GCS() const { return gcs; }
GuidedTargetItem* MapViewWidget::GuidedTarget() const { return guidedTarget; }
DistanceMeasureItem* MapViewWidget::DistanceMeasure() const { return distanceMeasure; }
CircularFlightItem* MapViewWidget::CircularFlight() const { return circularFlight; }

// The caller may use the returned marker but does not own it: it goes with DeleteUAV, with another
// marker added under the id, or with the map item.
UAVItem* MapViewWidget::AddUAV(const int& id)
{
    auto* item = new UAVItem(map, this, vehicleIcon);
    AddUAV(id, item);
    return item;
}

void MapViewWidget::AddUAV(const int& id, UAVItem* item)
{
    // A marker already under the id would stay on the map with nobody
    // holding it.
    if (uavs.value(id) != item)
        DeleteUAV(id);
    item->setParentItem(map);
    // Still needed after DeleteUAV, which is skipped when the same marker is added again; its old
    // group would otherwise stay on the map. For an unknown id take() gives null.
    delete uavGroups.take(id);
    uavGroups.insert(id, new QGraphicsItemGroup(map));
    uavs.insert(id, item);
}

void MapViewWidget::DeleteUAV(const int& id)
{
    // The entry may hold a null pointer if the marker was deleted elsewhere; the group is removed
    // all the same. An unknown id changes nothing.
    if (UAVItem* item = uavs.take(id)) {
        item->DeleteTrail();
        delete item;
    }
    delete uavGroups.take(id);
}

QMap<int, UAVItem*> MapViewWidget::GetUAVS() const
{
    QMap<int, UAVItem*> result;
    for (auto it = uavs.cbegin(); it != uavs.cend(); ++it) {
        // Leaves out ids whose marker has been deleted elsewhere, so callers get no null pointers.
        if (it.value())
            result.insert(it.key(), it.value());
    }
    return result;
}

double MapViewWidget::Bearing(const internals::PointLatLng& from, const internals::PointLatLng& to)
{
    // Without the namespace the name would find this member and call itself without end.
    return mapcontrol::Bearing(from, to);
}

internals::PointLatLng MapViewWidget::DestinationPoint(const internals::PointLatLng& source, double bearing,
                                                       double distance)
{
    return mapcontrol::DestinationPoint(source, bearing, distance);
}

// The pointer is not kept because the ripper deletes itself. It copies the area, so a later change
// of selection does not affect it, and a second call starts another ripper beside the first.
void MapViewWidget::RipMap() { new MapRipper(core, map->SelectedArea()); }

}  // namespace mapcontrol
