/*
 * Declares a map child that holds one geographic point and derives its pixel position from it. The
 * map finds it by type() and then calls RefreshPos through PlacedItem, so both are needed for it
 * to follow the map.
 */
#pragma once

#include "map/core/Point.h"
#include "map/internals/PointLatLng.h"
#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/PlacedItem.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPixmap>

namespace mapcontrol {

class MapGraphicItem;
class MapViewWidget;

// The target of a guided flight, at the view's position when made.
class GuidedTargetItem : public QObject, public QGraphicsItem, public PlacedItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum { Type = GuidedTargetType };

    GuidedTargetItem(MapGraphicItem* map, MapViewWidget* parent);
    ~GuidedTargetItem() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    int type() const override { return Type; }
    void RefreshPos() override;

    internals::PointLatLng Coord() const { return position; }

private:
    // Used on each refresh, so the map must outlive those calls.
    MapGraphicItem* map_;
    QPixmap icon_;
    // Derived from position; stale after a pan or zoom until RefreshPos runs.
    core::Point localPosition;
    internals::PointLatLng position;
};

}  // namespace mapcontrol
