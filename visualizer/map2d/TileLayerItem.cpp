#include "visualizer/map2d/TileLayerItem.h"

#include "framework/config/Config.h"
#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "visualizer/map2d/EngineTilePicture.h"

#include <QPainter>

#include <cmath>

TileLayerItem::TileLayerItem(mapcontrol::MapGraphicItem* map) : QGraphicsItem(map), map_(map)
{
    bounds_ = map_->boundingRect();
    QObject::connect(map_, &mapcontrol::MapGraphicItem::mapChanged, this, [this] { followMapBounds(); });
}

TileLayerItem::~TileLayerItem() = default;

void TileLayerItem::followMapBounds()
{
    const QRectF bounds = map_->boundingRect();
    if (bounds == bounds_)
        return;
    prepareGeometryChange();
    bounds_ = bounds;
}

int TileLayerItem::tileZoom(double zoomReal, int sourceMaxZoom)
{
    int zoom = static_cast<int>(std::ceil(zoomReal));
    if (sourceMaxZoom > 0 && sourceMaxZoom < zoom)
        zoom = sourceMaxZoom;
    return zoom;
}

TileLayerItem::TileRange TileLayerItem::visibleTiles(int zoom) const
{
    const internals::PureProjection& projection = *map_->core->projection;
    const QRectF area = map_->boundingRect();
    const auto tileAt = [&](int x, int y) {
        const internals::PointLatLng point = map_->LocalToLatLng(x, y);
        return projection.PixelToTile(projection.LatLngToPixel(point, zoom));
    };
    const core::Point first = tileAt(0, 0);
    const core::Point last = tileAt(static_cast<int>(area.width()), static_cast<int>(area.height()));
    TileRange range;
    range.zoom = zoom;
    range.x0 = first.X;
    range.y0 = first.Y;
    range.x1 = last.X;
    range.y1 = last.Y;
    return range;
}

QRect TileLayerItem::tileTarget(int x, int y, int zoom) const
{
    const internals::PureProjection& projection = *map_->core->projection;
    const auto corner = [&](int tileX, int tileY) {
        const core::Point pixel = projection.TileToPixel(core::Point(tileX, tileY));
        return map_->LatLngToLocal(projection.PixelToLatLng(pixel, zoom));
    };
    const core::Point p = corner(x, y);
    const core::Point q = corner(x + 1, y + 1);
    return QRect(p.X, p.Y, q.X - p.X, q.Y - p.Y);
}

void TileLayerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    if (!source_ || Tarnel::Config::Instance().GetInt("MainWindow.Terrain", 1) == 0)
        return;
    const int zoom = tileZoom(map_->ZoomReal(), source_->maxZoomLevel());
    const TileRange range = visibleTiles(zoom);
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int y = range.y0; y <= range.y1; ++y) {
            const SPtr<Tarnel::Tile> tile = source_->tile(x, y, zoom);
            if (!tile || !engineTilePicture(tile->image(), picture_))
                continue;
            painter->drawImage(tileTarget(x, y, zoom), picture_);
        }
    }
}
