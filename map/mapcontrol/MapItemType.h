#pragma once

#include <QGraphicsItem>

namespace mapcontrol {

// The QGraphicsItem::type() values of the items placed on the map. The map
// item tells its children apart by them when the view changes; trail dots
// share the aircraft marker's value.
enum MapItemType {
    WayPointType = QGraphicsItem::UserType + 1,
    WayPointLineType = QGraphicsItem::UserType + 2,
    UAVType = QGraphicsItem::UserType + 3,
    TrailType = QGraphicsItem::UserType + 3,
    TrailLineType = QGraphicsItem::UserType + 5,
    GPSType = QGraphicsItem::UserType + 6,
    HomeType = QGraphicsItem::UserType + 7,
    GCSType = QGraphicsItem::UserType + 8,
    DistanceMeasureType = QGraphicsItem::UserType + 9,
    GuidedTargetType = QGraphicsItem::UserType + 10,
    CircleType = QGraphicsItem::UserType + 11,
};

}  // namespace mapcontrol
