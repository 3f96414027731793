#pragma once
// A map view widget over the loopback tile server, on the offscreen
// platform. The tile service asks only that server (as its proxy) and keeps
// its cache in the test's own folder.

#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "map/mapcontrol/MapWidgetSettings.h"
#include "tests/map/MapEngineFixture.h"
#include "tests/support/gui/GuiTest.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace orvane::test {

class MapViewTest : public MapEngineTest {
protected:
    void SetUp() override
    {
        guiApp();
        MapEngineTest::SetUp();
        view = std::make_unique<mapcontrol::MapViewWidget>(nullptr, new mapcontrol::MapWidgetSettings);
        map = view->map;
        core = view->core;
    }

    void TearDown() override
    {
        view.reset();
        MapEngineTest::TearDown();
    }

    // Shows the view at the size, on a map type of one layer served over plain HTTP, at the place
    // and zoom, and waits until every tile of the view has arrived.
    void showAt(double lat, double lng, int zoom, int width = 800, int height = 600,
                core::MapType::Types type = core::MapType::OpenStreetMap)
    {
        view->resize(width, height);
        core->ChangeMapType(type);
        core->SetPosition({lat, lng});
        map->SetZoom(zoom);
        view->show();
        ASSERT_TRUE(waitUntil([&] { return view->isVisible() && core->started; }));
        ASSERT_TRUE(waitForTiles());
    }

    bool waitForTiles()
    {
        return waitUntil([&] {
            return core->Pending() == 0 && core->Statistics().runningThreads == 0
                   && core->tileTable.Count() == core->VisibleTiles().size();
        });
    }

    // The scene as the view shows it.
    QImage render()
    {
        QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view->scene()->render(&painter, QRectF(image.rect()), view->scene()->sceneRect());
        return image;
    }

    std::unique_ptr<mapcontrol::MapViewWidget> view;
    mapcontrol::MapGraphicItem* map = nullptr;
    internals::Core* core = nullptr;
};

}  // namespace orvane::test
