#pragma once

#include "map/internals/PointLatLng.h"
#include "map/mapcontrol/MapItemType.h"

#include <QBrush>
#include <QGraphicsLineItem>
#include <QObject>

namespace mapcontrol {

// One segment of a marker's trail between two successive dots; its marker
// sets the line whenever the view changes.
class TrailLineItem : public QObject, public QGraphicsLineItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum { Type = TrailLineType };

    TrailLineItem(const internals::PointLatLng& coord1, const internals::PointLatLng& coord2, const QBrush& color,
                  QGraphicsItem* parent);

    int type() const override { return Type; }

    internals::PointLatLng coord1;
    internals::PointLatLng coord2;

private:
    QBrush brush_;
};

}  // namespace mapcontrol
