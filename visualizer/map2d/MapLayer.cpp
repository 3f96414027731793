/*
 * Caches the map item's bounding rectangle and renews it at each map refresh.
 */
#include "visualizer/map2d/MapLayer.h"

#include "map/mapcontrol/MapGraphicItem.h"
#include "visualizer/map2d/MapRefresh.h"

MapLayer::MapLayer(mapcontrol::MapGraphicItem* map) : QGraphicsItem(map), map_(map), bounds_(map->boundingRect())
{
    setFlag(ItemUsesExtendedStyleOption);
    onMapRefresh(map_, this, [this] { followMapBounds(); });
}

MapLayer::~MapLayer() = default;

void MapLayer::followMapBounds()
{
    const QRectF bounds = map_->boundingRect();
    if (bounds == bounds_)
        return;
    // Must come before bounds_ changes, since the scene may still index the item by its old
    // rectangle.
    prepareGeometryChange();
    bounds_ = bounds;
}
