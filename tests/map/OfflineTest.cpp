// Working offline: with the tile server gone, what was cached still shows,
// nothing waits for the network, and tiles that failed load once the
// server is back.

#include "map/core/MapNotices.h"
#include "tests/map/CoreFixture.h"
#include "tests/map/ForeignLock.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using core::MapType;
using orvane::test::runEventsUntil;

namespace {

class Offline : public orvane::test::CoreTest {};

TEST_F(Offline, CachedTilesShowWithoutTheServerAndFailedOnesLoadWhenItIsBack)
{
    service->timeout = 5000;
    service->retries = 0;
    openView(MapType::OpenStreetMap, 45, 10, 5);
    ASSERT_TRUE(waitForTiles(25));
    const QList<core::Point> cached = core->VisibleTiles();
    ASSERT_TRUE(runEventsUntil([&] {
        for (const core::Point& p : cached) {
            if (database().LoadTile(MapType::OpenStreetMap, p, 5).isEmpty())
                return false;
        }
        return true;
    }));

    // A later start: nothing in memory, no server.
    service->SetCapacityMB(0);
    service->TrimCache();
    service->SetCapacityMB(22);
    server.stop();
    makeCore();
    QElapsedTimer clock;
    clock.start();
    openView(MapType::OpenStreetMap, 45, 10, 5);
    ASSERT_TRUE(waitForTiles(25));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(service->CopyStatistics().tilesFromDB, 25);
    EXPECT_EQ(server.requestCount(), 25);

    // Somewhere not cached: every fetch fails at once, none waits out the
    // time-out.
    log.clear();
    clock.restart();
    core->PanBy({-3000, 0});
    ASSERT_TRUE(runEventsUntil([&] { return log.contains("complete") && core->Statistics().runningThreads == 0; }));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(core->tileTable.Count(), 0);
    // A tile whose fetch already failed is asked again by any later view
    // refresh, so a slow machine may count a few more failures than tiles.
    EXPECT_GE(service->CopyStatistics().networkErrors, 25);
    EXPECT_EQ(service->CopyStatistics().timeOuts, 0);

    // The server is back: the failed tiles load by themselves.
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(waitForTiles(25));
    EXPECT_EQ(service->CopyStatistics().tilesFromNet, 50);
}

// Offline, with the tile cache locked by another program: the view stays
// empty while the lock is held and fills once it is released, with no move
// of the view.
TEST_F(Offline, ALockedTileCacheFillsTheViewOnceReleased)
{
    service->retries = 0;
    openView(MapType::OpenStreetMap, 45, 10, 5);
    const QList<core::Point> visible = core->VisibleTiles();
    core->StopLoading();
    for (const core::Point& p : visible) {
        const QString url = service->TileUrl(MapType::OpenStreetMap, p, 5, service->languageCode);
        ASSERT_TRUE(database().StoreTile(orvane::test::TileServer::tileBytes(url, orvane::test::TileReply::Body::Png),
                                         MapType::OpenStreetMap, p, 5));
    }
    server.stop();
    makeCore();
    {
        orvane::test::ForeignLock lock(database().Directory() + core::TileDatabase::FileName);
        ASSERT_TRUE(lock.held());
        openView(MapType::OpenStreetMap, 45, 10, 5);
        ASSERT_TRUE(runEventsUntil([&] { return log.contains("complete") && core->Statistics().runningThreads == 0; }));
        EXPECT_EQ(core->tileTable.Count(), 0);
    }
    ASSERT_TRUE(waitForTiles(visible.size()));
    EXPECT_EQ(service->CopyStatistics().tilesFromDB, visible.size());
}

// The window is told once that tiles cannot be fetched, however many fail,
// and again when the server, back for a while, is gone once more.
TEST_F(Offline, AnUnreachableServerIsToldOnceForEachOutage)
{
    int told = 0;
    QObject::connect(core::MapNotices::Global(), &core::MapNotices::OnTilesUnreachable, &receiver, [&] { ++told; });
    service->retries = 0;
    ASSERT_FALSE(service->FetchTile(MapType::OpenStreetMap, {1, 1}, 2).isEmpty());
    server.stop();
    openView(MapType::OpenStreetMap, 45, 10, 5);
    ASSERT_TRUE(runEventsUntil([&] { return service->CopyStatistics().networkErrors >= 25 && told > 0; }));
    core->PanBy({-3000, 0});
    ASSERT_TRUE(runEventsUntil([&] { return service->CopyStatistics().networkErrors >= 50; }));
    // Every run has ended: what they said is among the posted events.
    core->StopLoading();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);

    ASSERT_TRUE(server.start());
    ASSERT_FALSE(service->FetchTile(MapType::OpenStreetMap, {1, 2}, 2).isEmpty());
    server.stop();
    EXPECT_TRUE(service->FetchTile(MapType::OpenStreetMap, {1, 3}, 2).isEmpty());
    EXPECT_TRUE(service->FetchTile(MapType::OpenStreetMap, {1, 4}, 2).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 2);
}

}  // namespace
