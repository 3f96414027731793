#pragma once
// A shown 2D tab on the offscreen platform, over a map engine that looks
// only into its (empty) tile database, so no test talks to a tile server
// and the base map stays blank where no tile is painted.

#include "framework/config/Config.h"
#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "tests/support/gui/GuiTest.h"
#include "visualizer/map2d/Visualizer2D.h"

#include <QDir>
#include <QGraphicsScene>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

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
    QPoint pixelOf(const QPointF& itemPoint) const
    {
        return view->mapView()->mapFromScene(map()->mapToScene(itemPoint));
    }

    std::unique_ptr<Visualizer2D> view;
};

}  // namespace orvane::test
