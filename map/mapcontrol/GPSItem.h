#pragma once

#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/VehicleMarker.h"

namespace mapcontrol {

// The GPS fix of the vehicle, with a green trail. It never moves the map
// and never tells of waypoints or safety circles.
class GPSItem : public VehicleMarker {
    Q_OBJECT
public:
    enum { Type = GPSType };

    GPSItem(MapGraphicItem* map, MapViewWidget* parent, const QString& uavPic = QString());
    ~GPSItem() override;

    int type() const override { return Type; }

    void SetPosition(const internals::PointLatLng& position, const int& altitude);
};

}  // namespace mapcontrol
