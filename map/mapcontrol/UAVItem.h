#pragma once

#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/VehicleMarker.h"

#include <QColor>

namespace mapcontrol {

class SafeAreaMarker;

// The aircraft marker: besides its trail it can make the map follow it,
// marks the waypoints it comes within reachDistance of as reached, and
// watches the safety circles of the map view's home and ground-station
// markers.
class UAVItem : public VehicleMarker {
    Q_OBJECT
public:
    enum { Type = UAVType };

    UAVItem(MapGraphicItem* map, MapViewWidget* parent, const QString& uavPic = QString());
    ~UAVItem() override;

    int type() const override { return Type; }

    void SetPosition(const internals::PointLatLng& position, const int& altitude, const QColor& color);

    // Waypoint-reached test on.
    bool markReached = true;
    // Metres; a waypoint strictly nearer (slant distance) is reached.
    double reachDistance = 5.0;

private:
    void MarkReachedWaypoints();
    // Turns the marker's circle red when the aircraft is outside it, and
    // green again when back inside; tells of each exit once.
    void WatchSafeArea(SafeAreaMarker* marker);
};

}  // namespace mapcontrol
