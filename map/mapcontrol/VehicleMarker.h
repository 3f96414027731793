#pragma once

#include "map/core/Point.h"
#include "map/internals/PointLatLng.h"
#include "map/mapcontrol/PlacedItem.h"
#include "map/mapcontrol/TrailGroup.h"

#include <QBrush>
#include <QGraphicsItem>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <functional>

namespace mapcontrol {

class MapGraphicItem;
class MapViewWidget;
class WayPointItem;

// What the aircraft and GPS markers share: an icon at a moving position and
// a trail of dots (by time or by distance) joined by segments. The dots and
// segments live in two groups that are children of the map item, so the
// marker's own rotation and transformations do not reach them.
class VehicleMarker : public QObject, public QGraphicsItem, public PlacedItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // Milliseconds on a steady clock; the time trail measures with it.
    using TrailClock = std::function<qint64()>;

    ~VehicleMarker() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;

    internals::PointLatLng Coord() const { return position; }
    int Altitude() const { return altitude; }
    // Follow mode 1 turns the whole map view instead of the icon.
    void SetHeading(double degrees);
    int GetTrailType() const { return trailMode; }
    // 1: a dot per time interval (the interval starts anew); 2: a dot per
    // distance; anything else: no new dots.
    void SetTrailType(const int& mode);
    void SetShowTrail(const bool& value);
    void SetShowTrailLine(const bool& value);
    bool ShowTrail() const { return showTrail; }
    bool ShowTrailLine() const { return showTrailLine; }
    // Removes every dot and segment; the groups stay.
    void DeleteTrail();
    // Slant distance in metres from the current position and altitude.
    double Distance3D(const internals::PointLatLng& point, int altitudeMetres) const;
    // Loads ":/uavs/images/" followed by the name.
    void SetIcon(const QString& name);
    void RefreshPos() override;

    const TrailGroup* Trail() const { return trailGroup_; }
    const TrailGroup* TrailLines() const { return trailLineGroup_; }
    void SetTrailClock(TrailClock clock);

    // 0 or 1: each position update of the aircraft recentres the map.
    int followMode = 2;
    // Seconds between dots of the time trail.
    int trailInterval = 5;
    // Metres between dots of the distance trail.
    int trailDistance;

signals:
    void UAVReachedWayPoint(const int& waypointnumber, WayPointItem* waypoint);
    void UAVLeftSafetyBouble(const internals::PointLatLng& position);

protected:
    VehicleMarker(MapGraphicItem* map, MapViewWidget* parent, const QString& uavPic, int trailDistance,
                  bool smoothIcon);

    // Moves to p at altitude a, dropping trail dots in brush as the trail
    // mode asks; false (and nothing changes) when p is where the marker is.
    bool MoveTo(const internals::PointLatLng& p, int a, const QBrush& brush);

    MapGraphicItem* map_;
    MapViewWidget* view_;

private:
    void AddTrailPoint(const internals::PointLatLng& p, int a, const QBrush& brush);

    QPixmap icon_;
    bool smoothIcon_;
    int altitude = 0;
    int trailMode = 2;
    internals::PointLatLng position;
    internals::PointLatLng lastPosition;
    core::Point localPosition;
    QPointer<TrailGroup> trailGroup_;
    QPointer<TrailGroup> trailLineGroup_;
    internals::PointLatLng lastTrailPoint;
    TrailClock clock_;
    qint64 trailTimerStart_ = 0;
    bool showTrail = true;
    bool showTrailLine = true;
};

}  // namespace mapcontrol
