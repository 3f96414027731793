/*
 * Turns a map view and a tile source into drawn pictures. A paint works out the tile range from
 * the map's zoom and area, drops kept conversions outside it, then converts what is missing or
 * outdated and draws it. Conversions are stored by column, row and zoom, each stamped with the
 * hand-over count it was made under, so setTileSource() outdates them all by raising the count.
 * Bounds are cached and follow the map's own change signal.
 */
#include "visualizer/map2d/TileLayerItem.h"

#include "framework/config/Config.h"
#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "visualizer/map2d/EngineTilePicture.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

TileLayerItem::TileLayerItem(mapcontrol::MapGraphicItem* map) : QGraphicsItem(map), map_(map)
{
    bounds_ = map_->boundingRect();
    // The area to paint, so that a paint asks for and draws only the tiles
    // it puts on screen.
    setFlag(ItemUsesExtendedStyleOption);
    QObject::connect(map_, &mapcontrol::MapGraphicItem::mapChanged, this, [this] { followMapBounds(); });
}

TileLayerItem::~TileLayerItem() = default;

void TileLayerItem::followMapBounds()
{
    // prepareGeometryChange() has to run while boundingRect() still returns the old bounds, so
    // bounds_ is assigned after it.
    const QRectF bounds = map_->boundingRect();
    if (bounds == bounds_)
        return;
    prepareGeometryChange();
    bounds_ = bounds;
}

int TileLayerItem::tileZoom(double zoomReal, int sourceMaxZoom)
{
    // A map zoom of 17.3 asks for level 18; a source whose largest level is 17 lowers that to 17.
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

bool TileLayerItem::drawsTiles() const
{
    return source_ && Tarnel::Config::Instance().GetInt("MainWindow.Terrain", 1) != 0;
}

TileLayerItem::TileRange TileLayerItem::currentTiles() const
{
    // Dereferences source_, so drawsTiles() must have returned true first.
    return visibleTiles(tileZoom(map_->ZoomReal(), source_->maxZoomLevel()));
}

QRect TileLayerItem::tileTarget(int x, int y, int zoom) const
{
    const internals::PureProjection& projection = *map_->core->projection;
    const auto corner = [&](int tileX, int tileY) {
        const core::Point pixel = projection.TileToPixel(core::Point(tileX, tileY));
        return map_->LatLngToLocal(projection.PixelToLatLng(pixel, zoom));
    };
    const core::Point p = corner(x, y);
    // The far corner is the next tile's near corner, so neighbours share an edge: corners at 100
    // and 356 give a width of 256, and the next tile starts at 356.
    const core::Point q = corner(x + 1, y + 1);
    return QRect(p.X, p.Y, q.X - p.X, q.Y - p.Y);
}

bool TileLayerItem::convert(int x, int y, int zoom, QImage& picture)
{
    const SPtr<Tarnel::Tile> tile = source_->tile(x, y, zoom);
    return tile && engineTilePicture(tile->image(), picture);
}

void TileLayerItem::setTileSource(const SPtr<Tarnel::TileManager>& source)
{
    if (!source_ && !source)
        return;
    source_ = source;
    ++handOver_;
    // Without a source paint() returns before it drops anything, so the conversions are released
    // here.
    if (!source_)
        converted_.clear();
    update();
}

void TileLayerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* /*widget*/)
{
    if (!drawsTiles())
        return;
    const TileRange range = currentTiles();
    // The range spans the whole map item, not the exposed part, so a partial repaint keeps the
    // conversions of tiles outside it.
    for (auto it = converted_.begin(); it != converted_.end();) {
        const auto& [x, y, zoom] = it->first;
        it = range.contains(x, y, zoom) ? std::next(it) : converted_.erase(it);
    }
    const QRectF exposed = option->exposedRect;
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int y = range.y0; y <= range.y1; ++y) {
            const QRect target = tileTarget(x, y, range.zoom);
            if (!exposed.intersects(target))
                continue;
            const Key key{x, y, range.zoom};
            // A new entry has hand-over 0 while the layer's count starts at 1, so it is converted
            // before its first drawing.
            Converted& tile = converted_[key];
            if (tile.handOver != handOver_) {
                // A place without a picture is asked again at the next
                // paint, as the layer always did.
                if (!convert(x, y, range.zoom, tile.picture)) {
                    converted_.erase(key);
                    continue;
                }
                tile.handOver = handOver_;
            }
            painter->drawImage(target, tile.picture);
        }
    }
}
