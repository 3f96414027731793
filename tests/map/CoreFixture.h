#pragma once
// A map view's Core over the loopback tile server, with a log of its
// signals as they reach the test thread.

#include "map/internals/Core.h"
#include "tests/map/MapEngineFixture.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace orvane::test {

class CoreTest : public MapEngineTest {
protected:
    void SetUp() override
    {
        MapEngineTest::SetUp();
        makeCore();
    }

    // A new Core, as a new map view makes one.
    void makeCore()
    {
        core.reset();
        core = std::make_unique<internals::Core>();
        using internals::Core;
        QObject::connect(core.get(), &Core::OnTileLoadComplete, &receiver, [this] { log << "complete"; });
        QObject::connect(core.get(), &Core::OnTileLoadStart, &receiver, [this] { log << "start"; });
        QObject::connect(core.get(), &Core::OnNeedInvalidation, &receiver, [this] { log << "invalidate"; });
        QObject::connect(core.get(), &Core::OnMapDrag, &receiver, [this] { log << "drag"; });
        QObject::connect(core.get(), &Core::OnMapZoomChanged, &receiver, [this] { log << "zoom"; });
        QObject::connect(core.get(), &Core::OnMapTypeChanged, &receiver,
                         [this](core::MapType::Types t) { log << QStringLiteral("type %1").arg(t); });
        QObject::connect(core.get(), &Core::OnCurrentPositionChanged, &receiver,
                         [this](internals::PointLatLng) { log << "position"; });
        QObject::connect(core.get(), &Core::OnTilesStillToLoad, &receiver, [this](int n) {
            log << QStringLiteral("left %1").arg(n);
            stillToLoad << n;
        });
    }

    void TearDown() override { core.reset(); }

    // A view of width x height pixels of map type t at (lat, lng) and zoom,
    // set up before activation, so Activate makes the first requests.
    void openView(core::MapType::Types type, double lat, double lng, int zoom, int width = 800, int height = 600)
    {
        core->ChangeMapType(type);
        core->ResizeView(width, height);
        core->ChangeZoom(zoom);
        core->SetPosition({lat, lng});
        core->Activate();
    }

    bool waitForTiles(int count)
    {
        return runEventsUntil([&] { return core->tileTable.Count() == count && core->Statistics().runningThreads == 0; });
    }

    // Without waiting for the runs to end (some may hang on the network).
    bool waitForCount(int count)
    {
        return runEventsUntil([&] { return core->tileTable.Count() == count; });
    }

    QObject receiver;
    QStringList log;
    QList<int> stillToLoad;
    std::unique_ptr<internals::Core> core;
};

}  // namespace orvane::test
