#pragma once
// A shown 2D tab on the offscreen platform, over a map engine that looks
// only into its (empty) tile database, so no test talks to a tile server
// and the base map stays blank where no tile is painted; what the screen
// shows of it; and engine mosaics of solid tiles.

#include "framework/config/Config.h"
#include "framework/core/TileManager.h"
#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/gui/GuiTest.h"
#include "visualizer/map2d/Visualizer2D.h"

#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

namespace orvane::test {

// The settings the window would have stored: the cache folder in the
// test's home, a Mercator map type, frame markers shown.
inline void configureMapSettings()
{
    Tarnel::Config& config = Tarnel::Config::Instance();
    config.stringTable.Set("MainWindow.MapCache", QDir::homePath().toStdString() + "/mapcache");
    config.Insert("MainWindow.MapType", "GoogleMap");
    config.Insert("MainWindow.FrameStatus", "2");
}

// No tile server: the map looks only into its tile cache.
inline void useTileCacheOnly()
{
    core::TileService::Global()->accessMode = core::TileAccess::DatabaseOnly;
}

// What the widget shows on the screen now: the pixels the window system
// holds after the event loop painted (the X server's under Xvfb, the
// backing store's on the offscreen platform), not a fresh render.
inline QImage onScreen(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    return window->windowHandle()
        ->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Puts a base-map tile of kBaseMapColour for every place within `reach` tiles of the
// map's centre, at every zoom the view may take, into the map engine's memory
// cache, as a filled tile cache holds them: the view then loads its base map
// at once and completely, wherever Home or a growing survey takes the zoom.
// By default around the map's position; with a centre, around that place
// (where a project's first frame will take the map).
constexpr QRgb kBaseMapColour = 0xFFC8C8BE;
inline void fillBaseMapCache(Visualizer2D& view, int reach,
                             std::optional<internals::PointLatLng> centrePlace = std::nullopt)
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(kBaseMapColour);
    const QByteArray bytes = pictureBytes(tile);
    const internals::Core& core = *view.mapCore();
    const internals::PointLatLng place = centrePlace.value_or(core.position);
    for (int zoom = 0; zoom <= core.MaxZoom(); ++zoom) {
        const core::Point centre = core.projection->PixelToTile(core.projection->LatLngToPixel(place, zoom));
        const qint64 lastTile = (qint64(1) << zoom) - 1;
        for (qint64 x = std::max<qint64>(0, centre.X - reach); x <= std::min(lastTile, qint64(centre.X) + reach); ++x)
            for (qint64 y = std::max<qint64>(0, centre.Y - reach); y <= std::min(lastTile, qint64(centre.Y) + reach);
                 ++y)
                core::TileService::Global()->AddTile(core::TileKey(core.mapType, core::Point(int(x), int(y)), zoom), bytes);
    }
}

// Until the map engine has fetched (or given up on) every tile of the view
// and the map has been repainted for them: from then on only what the test
// does repaints the map.
inline bool waitForBaseMap(Visualizer2D& view)
{
    internals::Core& core = *view.mapCore();
    if (!waitUntil([&] { return core.Pending() == 0 && core.Statistics().runningThreads == 0; }))
        return false;
    // The loader's last invalidations are still queued: let them paint.
    for (int turn = 0; turn < 2; ++turn) {
        bool reached = false;
        QMetaObject::invokeMethod(view.mapView(), [&] { reached = true; }, Qt::QueuedConnection);
        if (!waitUntil([&] { return reached; }))
            return false;
    }
    return true;
}

// The viewport pixel of a point of the 2D tab's map item.
inline QPoint viewportPixel(const Visualizer2D& view, const QPointF& itemPoint)
{
    return view.mapView()->mapFromScene(view.mapItem()->mapToScene(itemPoint));
}

// An engine tile of one colour, 256 x 256, in the engine's blue, green,
// red, alpha layout.
class SolidTile : public Tarnel::Tile {
public:
    explicit SolidTile(QRgb colour) : image_(256, 256, 24)
    {
        for (int i = 0; i < 256 * 256; ++i) {
            unsigned char* p = image_.data + 4 * i;
            p[0] = qBlue(colour);
            p[1] = qGreen(colour);
            p[2] = qRed(colour);
            p[3] = 255;
        }
    }
    Tarnel::GImage image() override { return image_; }

private:
    Tarnel::GImage image_;
};

// A mosaic whose tiles the test paints: each paint replaces the tile, as
// the engine replaces a tile it paints a frame into.
class PaintedMosaic : public Tarnel::TileManager {
public:
    SPtr<Tarnel::Tile> tile(int x, int y, int zoom) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = tiles_.find({x, y, zoom});
        return found == tiles_.end() ? nullptr : found->second;
    }
    void paint(int x, int y, int zoom, QRgb colour)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tiles_[{x, y, zoom}] = std::make_shared<SolidTile>(colour);
    }

private:
    std::mutex mutex_;
    std::map<std::tuple<int, int, int>, SPtr<Tarnel::Tile>> tiles_;
};

class Map2DFixture : public ::testing::Test {
protected:
    // Settings every test may change before start().
    void SetUp() override
    {
        guiApp();
        configureMapSettings();
    }

    void start(int width = 800, int height = 600)
    {
        view = std::make_unique<Visualizer2D>();
        useTileCacheOnly();
        view->resize(width, height);
        view->show();
        // The map takes the size of the shown view's viewport.
        ASSERT_TRUE(waitUntil(
            [&] { return map()->MapRect().size() == QSizeF(view->mapView()->viewport()->size()); }));
    }

    mapcontrol::MapGraphicItem* map() const { return view->mapItem(); }
    internals::Core* core() const { return view->mapCore(); }
    QGraphicsScene* scene() const { return view->mapView()->scene(); }

    // What the view shows now.
    QImage render() const { return view->mapView()->viewport()->grab().toImage(); }

    // The viewport pixel of a map-item point.
    QPoint pixelOf(const QPointF& itemPoint) const { return viewportPixel(*view, itemPoint); }

    std::unique_ptr<Visualizer2D> view;
};

}  // namespace orvane::test
