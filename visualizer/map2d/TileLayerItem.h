#pragma once
// Paints the engine's mosaic tiles over the base map: at every paint of the
// map view it asks the engine's tile source for the tiles that cover the
// exposed area at the map's zoom level and draws each into its place.
//
// The engine replaces a tile's picture when it paints a frame into it and
// then hands its tile source over again. Each picture is converted for
// drawing once, when it first shows, and the conversion is kept while the
// tile stays in view. A hand-over of the same source repaints just the
// places whose picture changed since the hand-over before; a new source, or
// none, repaints the whole layer. GUI thread only: the tile source is
// handed over by the visualizer.

#include "framework/core/TileManager.h"
#include "framework/image/GImage.h"

#include <QGraphicsItem>
#include <QImage>
#include <QObject>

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
    // Repaints the places whose picture the source changed.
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

    // A tile's picture converted for drawing (null when it cannot be drawn),
    // with the engine's picture it was made from.
    struct Converted {
        Tarnel::GImage pixels;
        QImage picture;
    };

    // The layer covers the map item; it follows the map's size.
    void followMapBounds();
    // A source is there and the layer is switched on.
    bool drawsTiles() const;
    TileRange currentTiles() const;
    static Tarnel::GImage picturePixels(Tarnel::TileManager& source, int x, int y, int zoom);
    static bool samePicture(const Tarnel::GImage& a, const Tarnel::GImage& b);

    mapcontrol::MapGraphicItem* const map_;
    SPtr<Tarnel::TileManager> source_;
    QRectF bounds_;
    // The pictures of the tiles in view at the last hand-over. They are
    // held, so that no other picture can be given their buffers meanwhile.
    std::map<Key, Tarnel::GImage> handedOver_;
    std::map<Key, Converted> converted_;
};
