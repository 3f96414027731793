#pragma once

#include "map/internals/PointLatLng.h"
#include "map/mapcontrol/MapItemType.h"

#include <QBrush>
#include <QGraphicsItem>
#include <QObject>

namespace mapcontrol {

// One dot of a marker's trail, with its position, altitude and time of
// creation in the tooltip.
class TrailItem : public QObject, public QGraphicsItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum { Type = TrailType };

    TrailItem(const internals::PointLatLng& coord, int altitude, const QBrush& color, QGraphicsItem* parent);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    int type() const override { return Type; }

    internals::PointLatLng coord;

private:
    QBrush brush_;
};

}  // namespace mapcontrol
