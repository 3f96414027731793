#pragma once

#include "map/internals/PointLatLng.h"
#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/PlacedItem.h"

#include <QColor>
#include <QGraphicsLineItem>
#include <QObject>
#include <QPointer>

namespace mapcontrol {

class MapGraphicItem;
class WayPointItem;

// A straight line between two waypoints that follows them when they move.
// It holds its waypoints weakly: once either is destroyed the line reads
// neither again and deletes itself (deferred).
class WaypointLineItem : public QObject, public QGraphicsLineItem, public PlacedItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum { Type = WayPointLineType };

    WaypointLineItem(WayPointItem* from, WayPointItem* to, const QColor& colour, MapGraphicItem* map);
    ~WaypointLineItem() override;

    int type() const override { return Type; }

    // True when both waypoints still exist.
    bool Joined() const { return !start_.isNull() && !end_.isNull(); }
    // True when the number is that of a waypoint at either end; false once
    // the line has lost a waypoint.
    bool ConnectsTo(int number) const;
    // The waypoints; null once destroyed.
    WayPointItem* From() const { return start_; }
    WayPointItem* To() const { return end_; }

public slots:
    void RefreshPos() override;
    void updateWPValues(WayPointItem* waypoint);
    void updateWPValues();

private:
    // Deletes the line later when a waypoint is gone; true then.
    bool DropWhenBroken();
    void SetLineBetween(const internals::PointLatLng& a, const internals::PointLatLng& b);

    QPointer<WayPointItem> start_;
    QPointer<WayPointItem> end_;
    internals::PointLatLng startCoord_;
    internals::PointLatLng endCoord_;
    MapGraphicItem* map_;
};

}  // namespace mapcontrol
