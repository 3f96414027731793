#pragma once
// Paints the engine's mosaic tiles over the base map: at every paint of the
// map view it asks the engine's tile source for the tiles that cover the
// exposed area at the map's zoom level and draws each into its place.
//
// The engine hands its tile source over after every change to its mosaic,
// and may have painted the change into the tiles' own buffers: a tile's
// picture is the same buffer before and after. A hand-over is therefore the
// one sign of change the layer has: it repaints the whole layer, and every
// tile is converted for drawing again when it next shows. Between two
// hand-overs a tile is converted once and its conversion kept while the
// tile stays in view, so pans and other repaints cost only the drawing.
// GUI thread only: the tile source is handed over by the visualizer.

#include "framework/core/TileManager.h"

#include <QGraphicsItem>
#include <QImage>
#include <QObject>

#include <cstdint>
#include <map>
#include <tuple>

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

        bool contains(int x, int y, int z) const { return z == zoom && x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    };

    explicit TileLayerItem(mapcontrol::MapGraphicItem* map);
    ~TileLayerItem() override;

    QRectF boundingRect() const override { return bounds_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;

    const SPtr<Tarnel::TileManager>& tileSource() const { return source_; }
    // A new source, the same one after a change, or none: repaints the layer.
    void setTileSource(const SPtr<Tarnel::TileManager>& source);

    // The level the tiles are asked at: the map's tile zoom rounded up,
    // lowered to the source's largest level when it has one (above 0).
    static int tileZoom(double zoomReal, int sourceMaxZoom);
    // The tiles that cover the map item's area at that level.
    TileRange visibleTiles(int zoom) const;
    // Where a tile lands in map-item pixels.
    QRect tileTarget(int x, int y, int zoom) const;

private:
    using Key = std::tuple<int, int, int>;  // x, y, zoom

    // A tile's picture converted for drawing, and the hand-over it was made
    // after.
    struct Converted {
        QImage picture;
        std::uint64_t handOver = 0;
    };

    // The layer covers the map item; it follows the map's size.
    void followMapBounds();
    // A source is there and the layer is switched on.
    bool drawsTiles() const;
    TileRange currentTiles() const;
    // The tile's picture as it is now, converted into `picture`; false when
    // the source has no such tile or its picture cannot be drawn.
    bool convert(int x, int y, int zoom, QImage& picture);

    mapcontrol::MapGraphicItem* const map_;
    SPtr<Tarnel::TileManager> source_;
    QRectF bounds_;
    // Counts the hand-overs: a conversion made after an earlier one is out
    // of date.
    std::uint64_t handOver_ = 1;
    std::map<Key, Converted> converted_;
};
