#pragma once
// Paints the engine's mosaic tiles over the base map: at every paint of the
// map view it asks the engine's tile source for the tiles that cover the
// visible area at the map's zoom level and draws each into its place. It
// keeps no tiles of its own. GUI thread only: the tile source is handed
// over by the visualizer.

#include "framework/core/TileManager.h"

#include <QGraphicsItem>
#include <QImage>
#include <QObject>

namespace mapcontrol {
class MapGraphicItem;
}

class TileLayerItem : public QObject, public QGraphicsItem {
public:
    // Tile columns and rows of one zoom level, both ends included; empty
    // when x1 < x0 or y1 < y0.
    struct TileRange {
        int zoom = 0;
        int x0 = 0;
        int y0 = 0;
        int x1 = -1;
        int y1 = -1;
    };

    explicit TileLayerItem(mapcontrol::MapGraphicItem* map);
    ~TileLayerItem() override;

    QRectF boundingRect() const override { return bounds_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;

    const SPtr<Tarnel::TileManager>& tileSource() const { return source_; }
    // Shown from the next paint of the map on.
    void setTileSource(const SPtr<Tarnel::TileManager>& source) { source_ = source; }

    // The level the tiles are asked at: the map's tile zoom rounded up,
    // lowered to the source's largest level when it has one (above 0).
    static int tileZoom(double zoomReal, int sourceMaxZoom);
    // The tiles that cover the map item's area at that level.
    TileRange visibleTiles(int zoom) const;
    // Where a tile lands in map-item pixels.
    QRect tileTarget(int x, int y, int zoom) const;

private:
    // The layer covers the map item; it follows the map's size.
    void followMapBounds();

    mapcontrol::MapGraphicItem* const map_;
    SPtr<Tarnel::TileManager> source_;
    QRectF bounds_;
    // One buffer for every tile of a paint: the painter is done with it
    // when drawImage returns.
    QImage picture_;
};
