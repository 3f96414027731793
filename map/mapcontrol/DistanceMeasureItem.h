#pragma once

#include "map/core/Point.h"
#include "map/internals/PointLatLng.h"
#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/PlacedItem.h"

#include <QGraphicsItem>
#include <QObject>

namespace mapcontrol {

class MapGraphicItem;
class MapViewWidget;

// A measuring line between two geographic points: a yellow cross at the
// start, a green one at the end, and a label with the eastward and
// northward metres and the distance.
class DistanceMeasureItem : public QObject, public QGraphicsItem, public PlacedItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum { Type = DistanceMeasureType };

    DistanceMeasureItem(MapGraphicItem* map, MapViewWidget* parent);
    ~DistanceMeasureItem() override;

    // Covers the line and both crosses; the label lies outside.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }
    void RefreshPos() override;

    void SetStart(const internals::PointLatLng& point);
    void SetEnd(const internals::PointLatLng& point);
    internals::PointLatLng Start() const { return startPoint_; }
    internals::PointLatLng End() const { return endPoint_; }
    // The label: eastward and northward metres, then the distance.
    QString MeasureText() const;

private:
    // The end relative to the start, in item pixels.
    QPoint EndOffset() const;

    MapGraphicItem* map_;
    core::Point localPosition;
    internals::PointLatLng startPoint_;
    core::Point endLocalPosition_;
    internals::PointLatLng endPoint_;
};

}  // namespace mapcontrol
