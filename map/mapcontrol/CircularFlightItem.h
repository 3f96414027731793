#pragma once

#include "map/core/Point.h"
#include "map/internals/PointLatLng.h"
#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/PlacedItem.h"

#include <QColor>
#include <QGraphicsItem>
#include <QObject>

namespace mapcontrol {

class MapGraphicItem;
class MapViewWidget;

// A circle of a radius in metres around the view's position when made, with
// a small cross at its centre; drawn at least one pixel wide.
class CircularFlightItem : public QObject, public QGraphicsItem, public PlacedItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum { Type = CircleType };

    CircularFlightItem(MapGraphicItem* map, MapViewWidget* parent);
    ~CircularFlightItem() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    int type() const override { return Type; }
    void RefreshPos() override;

    // Metres; takes effect on screen with the next repaint.
    void SetRadius(double metres);
    double Radius() const { return radius; }
    int RadiusPixels() const { return radiusPixels; }
    internals::PointLatLng Centre() const { return centre; }
    // The map-item pixels that the metres east of the centre span; at
    // least 1.
    int RadiusInPixels(double metres) const;

private:
    MapGraphicItem* map_;
    internals::PointLatLng centre;
    double radius = 5.0;
    core::Point localPosition;
    int radiusPixels = 5;
    QColor colour;
};

}  // namespace mapcontrol
