// The tile loader: runs on the Core's pool fetch the view's tiles from the
// loopback tile server into the tile table.

#include "map/core/MapNotices.h"
#include "tests/map/CoreFixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <random>
#include <thread>

using core::MapType;
using internals::PointLatLng;
using orvane::test::runEventsUntil;
using orvane::test::TileReply;
using orvane::test::TileServer;

namespace {

class TileLoader : public orvane::test::CoreTest {
protected:
    QString url(MapType::Types type, const core::Point& p, int zoom)
    {
        return service->TileUrl(type, p, zoom, service->languageCode);
    }
    // Every visible tile is in the table with the bytes served for it.
    void expectViewLoaded(MapType::Types type)
    {
        const QList<core::Point> visible = core->VisibleTiles();
        ASSERT_FALSE(visible.isEmpty());
        EXPECT_EQ(core->tileTable.Count(), visible.size());
        for (const core::Point& p : visible) {
            const auto tile = core->tileTable.FindTile(p);
            ASSERT_TRUE(tile) << p.X << "," << p.Y;
            EXPECT_EQ(tile->zoom, core->zoom);
            EXPECT_EQ(tile->Layers(), QList<QByteArray>{TileServer::tileBytes(url(type, p, core->zoom),
                                                                              TileReply::Body::Png)});
        }
    }
};

TEST_F(TileLoader, LoadsEveryVisibleTileOnce)
{
    openView(MapType::OpenStreetMap, 45, 10, 5);
    // The same view asked for again while its tiles are on their way.
    core->ResizeView(800, 600);
    core->RequestVisibleTiles();
    ASSERT_TRUE(waitForTiles(25));
    expectViewLoaded(MapType::OpenStreetMap);
    ASSERT_TRUE(runEventsUntil([&] { return log.contains("complete"); }));

    EXPECT_EQ(server.requestCount(), 25);
    QSet<QString> urls;
    for (const orvane::test::LoggedRequest& r : server.requests())
        urls.insert(r.url);
    EXPECT_EQ(urls.size(), 25);

    // Loaded tiles are not fetched again.
    core->RequestVisibleTiles();
    ASSERT_TRUE(runEventsUntil([&] { return core->Pending() == 0 && core->Statistics().runningThreads == 0; }));
    EXPECT_EQ(server.requestCount(), 25);
    EXPECT_EQ(service->CopyStatistics().tilesFromNet, 25);
}

TEST_F(TileLoader, NoMoreThanFiveFetchesAtOnce)
{
    server.setDefaultReply(TileReply::png(150));
    openView(MapType::OpenStreetMap, 45, 10, 5);
    ASSERT_TRUE(waitForTiles(25));
    EXPECT_LE(server.maxConcurrent(), 5);
    EXPECT_GE(server.maxConcurrent(), 2);
}

TEST_F(TileLoader, HybridTileKeepsTheLayersThatArrivedAfterTheRetries)
{
    server.setReply("maps1.yimg.com", TileReply::status404());
    QElapsedTimer clock;
    clock.start();
    openView(MapType::YahooHybrid, 0, 0, 0);
    ASSERT_TRUE(waitForTiles(1));
    const qint64 took = clock.elapsed();

    const auto tile = core->tileTable.FindTile({0, 0});
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->Layers(), QList<QByteArray>{TileServer::tileBytes(url(MapType::YahooSatellite, {0, 0}, 0),
                                                                      TileReply::Body::Png)});
    EXPECT_EQ(server.requestCount("maps3.yimg.com"), 1);
    EXPECT_EQ(server.requestCount("maps1.yimg.com"), 2);
    // A pause between the two tries; none after the last.
    EXPECT_GE(took, core::TileService::RetryBackoff.pause(1).count());
}

TEST_F(TileLoader, WithoutRetriesEachLayerGetsOneTry)
{
    service->retries = 0;
    server.setReply("maps1.yimg.com", TileReply::status404());
    openView(MapType::YahooHybrid, 0, 0, 0);
    ASSERT_TRUE(waitForTiles(1));
    EXPECT_EQ(server.requestCount("maps1.yimg.com"), 1);
    EXPECT_EQ(core->tileTable.FindTile({0, 0})->LayerCount(), 1);
}

// A visible tile that could not be had is not stored, and is asked for
// again by itself, after pauses that grow with its failures.
TEST_F(TileLoader, ATileWithoutAnyLayerIsNotStoredAndIsAskedForAgainLater)
{
    server.setDefaultReply(TileReply::emptyBody());
    openView(MapType::OpenStreetMap, 0, 0, 0);
    ASSERT_TRUE(runEventsUntil([&] { return log.contains("complete") && core->Statistics().runningThreads == 0; }));
    EXPECT_EQ(core->tileTable.Count(), 0);
    ASSERT_TRUE(runEventsUntil([&] { return server.requestCount() >= 5; }));
    EXPECT_EQ(core->tileTable.Count(), 0);
    const QList<orvane::test::LoggedRequest> requests = server.requests();
    for (int i = 0; i + 1 < 5; ++i) {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(requests.at(i + 1).at - requests.at(i).at);
        EXPECT_GE(gap.count(), core::TileService::RetryBackoff.pause(i + 1).count()) << "after failure " << i + 1;
    }

    // Once the server has it, the tile comes without any move of the view.
    server.setDefaultReply(TileReply::png());
    ASSERT_TRUE(waitForTiles(1));
}

// Tiles of a server that keeps refusing them are asked for again and
// again; the window is told once for each server, with its status.
TEST_F(TileLoader, AServerThatRefusesTilesIsToldOnceWhileTheyAreAskedForAgain)
{
    QList<QPair<QString, int>> told;
    QObject::connect(core::MapNotices::Global(), &core::MapNotices::OnTilesRefused, &receiver,
                     [&](const QString& host, int status) { told.append({host, status}); });
    server.setDefaultReply(TileReply::raw("busy", 503));
    openView(MapType::OpenStreetMap, 45, 10, 5);
    ASSERT_TRUE(runEventsUntil([&] { return server.requestCount() >= 60; }));
    // Every run has ended: what they said is among the posted events.
    core->StopLoading();
    QCoreApplication::processEvents();

    QSet<QString> hosts;
    for (const orvane::test::LoggedRequest& r : server.requests())
        hosts.insert(QUrl(r.url).host());
    QSet<QString> toldHosts;
    for (const auto& [host, status] : told) {
        EXPECT_EQ(status, 503) << host.toStdString();
        toldHosts.insert(host);
    }
    EXPECT_EQ(toldHosts, hosts);
    EXPECT_EQ(told.size(), hosts.size());
}

// However often a tile failed, it waits sixteen seconds at most before
// its next try.
TEST(TileRetry, APauseAfterManyFailuresIsSixteenSeconds)
{
    for (const int failures : {10, 1000, std::numeric_limits<int>::max()})
        EXPECT_EQ(core::TileService::RetryBackoff.pause(failures), std::chrono::seconds(16)) << failures << " failures";
}

// Waits, without running the test thread's events, until the condition
// holds; false at the deadline.
bool waitWithoutEvents(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Every tile of the view is turned down once. The tiles wait for their
// next try without a run: no network slot, no pool thread is held. Their
// pauses are timed on the Core's thread, the test's, so while the test
// runs no events they stay waiting, and once their pauses are over they
// are all queued at the same moment: those in the view go first.
TEST_F(TileLoader, TilesWaitForTheirNextTryWithoutASlotAndThoseInTheViewGoFirst)
{
    server.failFirst(1, TileReply::raw("busy", 503));
    openView(MapType::OpenStreetMap, 45, 10, 5);
    const QList<core::Point> visible = core->VisibleTiles();
    ASSERT_EQ(visible.size(), 25);
    const auto inView = [&](const QString& url) {
        for (const core::Point& p : visible) {
            if (url == this->url(MapType::OpenStreetMap, p, 5)) {
                const int left = p.X * 256 + core->viewOffset.X;
                const int top = p.Y * 256 + core->viewOffset.Y;
                return left < 800 && left + 256 > 0 && top < 600 && top + 256 > 0;
            }
        }
        ADD_FAILURE() << "not a tile of the view: " << url.toStdString();
        return false;
    };
    // Every run has ended (read first) after the one try of each tile.
    ASSERT_TRUE(waitWithoutEvents([&] { return core->Statistics().runningThreads == 0 && server.requestCount() == 25; }));
    EXPECT_EQ(core->tileTable.Count(), 0);
    const auto allDue = std::chrono::steady_clock::now() + core::TileService::RetryBackoff.pause(1);
    ASSERT_TRUE(waitWithoutEvents([&] { return std::chrono::steady_clock::now() >= allDue; }));
    EXPECT_EQ(server.requestCount(), 25);

    ASSERT_TRUE(waitForTiles(25));
    expectViewLoaded(MapType::OpenStreetMap);
    const QList<orvane::test::LoggedRequest> log = server.requests();
    ASSERT_EQ(log.size(), 50);
    int shown = 0;
    for (int i = 0; i < 25; ++i)
        shown += inView(log.at(i).url) ? 1 : 0;
    ASSERT_GT(shown, 5);
    ASSERT_LT(shown, 25);
    // A tile outside the view gets a slot once every tile in it has had
    // one; five slots: all but four of those are done by then.
    int shownBefore = 0;
    for (int i = 25; i < 50 && inView(log.at(i).url); ++i)
        ++shownBefore;
    EXPECT_GE(shownBefore, shown - 4);
}

TEST_F(TileLoader, PergoRowsAreCountedFromTheSouth)
{
    // Zoom 1 of the Pergo grid: 4 columns and 2 rows of tiles.
    openView(MapType::PergoTurkeyMap, 0, 0, 1, 1200, 600);
    ASSERT_TRUE(waitForTiles(8));
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            const QString fetched = url(MapType::PergoTurkeyMap, {x, 1 - y}, 1);
            EXPECT_EQ(server.requestCount(fetched), 1) << fetched.toStdString();
            EXPECT_EQ(core->tileTable.FindTile({x, y})->Layers().value(0),
                      TileServer::tileBytes(fetched, TileReply::Body::Png));
        }
    }
}

TEST_F(TileLoader, TheLastRequestFinishesTheQueue)
{
    openView(MapType::OpenStreetMap, 45, 10, 6);
    ASSERT_TRUE(waitForTiles(25));
    ASSERT_TRUE(runEventsUntil([&] { return log.contains("complete"); }));
    const QList<core::Point> before = core->VisibleTiles();

    // Far enough that the two views share no tile.
    log.clear();
    stillToLoad.clear();
    core->PanBy({-3000, 0});
    ASSERT_TRUE(runEventsUntil([&] { return log.contains("complete") && core->Statistics().runningThreads == 0; }));
    EXPECT_EQ(log.count("complete"), 1);
    EXPECT_TRUE(log.mid(log.indexOf("complete")).contains("invalidate"));
    // Tiles of the old view are gone, those of the new view are all there.
    for (const core::Point& p : before)
        EXPECT_FALSE(core->tileTable.FindTile(p)) << p.X << "," << p.Y;
    expectViewLoaded(MapType::OpenStreetMap);
    ASSERT_FALSE(stillToLoad.isEmpty());
    for (int n : stillToLoad)
        EXPECT_GE(n, 0);
    EXPECT_EQ(stillToLoad.last(), 0);
}

TEST_F(TileLoader, RunsThatWaitTooLongForTheirTurnTryAgain)
{
    // Five fetches of 400 ms at a time, and a run gives up waiting for its
    // turn after 1500 ms: the last runs have to put their request back. Had
    // they dropped it, tiles would be missing and the queue never finished.
    service->timeout = 1500;
    server.setDefaultReply(TileReply::png(400));
    openView(MapType::OpenStreetMap, 45, 10, 5);
    ASSERT_TRUE(waitForTiles(25));
    ASSERT_TRUE(runEventsUntil([&] { return log.contains("complete"); }));
    EXPECT_EQ(core->Pending(), 0);
    for (int n : stillToLoad)
        EXPECT_GE(n, 0);
}

TEST_F(TileLoader, AZoomChangeDropsTheWorkOfTheOldZoom)
{
    server.setDefaultReply(TileReply::png(300));
    openView(MapType::OpenStreetMap, 45, 10, 5);
    ASSERT_TRUE(runEventsUntil([&] { return server.requestCount() > 0; }));
    core->ChangeZoom(6);
    ASSERT_TRUE(waitForTiles(25));
    ASSERT_TRUE(runEventsUntil([&] { return server.requestCount("/6/") == 25; }));
    // Let every fetch the old zoom started come back; none lands in the table.
    ASSERT_TRUE(runEventsUntil([&] { return core->Statistics().runningThreads == 0; }));
    for (const core::Point& p : core->VisibleTiles())
        EXPECT_EQ(core->tileTable.FindTile(p)->zoom, 6);
    EXPECT_EQ(core->tileTable.Count(), 25);
    EXPECT_LE(server.requestCount("/5/"), 5);
}

TEST_F(TileLoader, CachedTilesShowAtOnceWhileTheNetworkHangs)
{
    // Every fetch from the server hangs for longer than the test waits.
    service->timeout = 120000;
    server.setDefaultReply(TileReply::png(120000));
    // The tiles of the survey's place are in the tile database.
    const PointLatLng survey(47.38, 8.54);
    openView(MapType::OpenStreetMap, survey.Lat, survey.Lng, 15);
    const QList<core::Point> cached = core->VisibleTiles();
    core->StopLoading();
    for (const core::Point& p : cached)
        ASSERT_TRUE(database().StoreTile(TileServer::tileBytes(url(MapType::OpenStreetMap, p, 15), TileReply::Body::Png),
                                         MapType::OpenStreetMap, p, 15));
    makeCore();
    server.clearRequests();

    // The view starts somewhere else, whose tiles hang, then goes to the
    // survey.
    openView(MapType::OpenStreetMap, 34.245776, 108.918389, 15);
    ASSERT_TRUE(runEventsUntil([&] { return server.requestCount() == 5; }));
    core->SetPosition(survey);
    ASSERT_TRUE(waitForCount(cached.size()));
    for (const core::Point& p : cached)
        EXPECT_TRUE(core->tileTable.FindTile(p)) << p.X << "," << p.Y;
    // Nothing queued for the first place was fetched after the move.
    EXPECT_EQ(server.requestCount(), 5);
    EXPECT_EQ(service->CopyStatistics().tilesFromDB, cached.size());
}

TEST_F(TileLoader, RequestsForAPlaceTheViewLeftAreDropped)
{
    server.setDefaultReply(TileReply::png(300));
    openView(MapType::OpenStreetMap, 45, 10, 8);
    const QList<core::Point> first = core->VisibleTiles();
    ASSERT_TRUE(runEventsUntil([&] { return server.requestCount() > 0; }));
    const int before = server.requestCount();
    core->PanBy({-3000, 0});
    ASSERT_TRUE(waitForTiles(25));
    expectViewLoaded(MapType::OpenStreetMap);
    // Only fetches already on their way when the view moved reached the
    // server; none of their tiles is kept.
    int firstAfterMove = 0;
    const QList<orvane::test::LoggedRequest> log = server.requests();
    for (int i = before; i < log.size(); ++i) {
        for (const core::Point& p : first)
            firstAfterMove += log.at(i).url == url(MapType::OpenStreetMap, p, 8) ? 1 : 0;
    }
    EXPECT_LE(firstAfterMove, 5);
    EXPECT_LT(server.requestCount(), first.size() + 25);
    for (const core::Point& p : first)
        EXPECT_FALSE(core->tileTable.FindTile(p)) << p.X << "," << p.Y;
}

// A long drag keeps the queue from ever running empty; the memory cache
// must keep its limit all the same.
TEST_F(TileLoader, TheMemoryCacheKeepsItsLimitDuringALongDrag)
{
    // Tiles of noise, some 190 KB each: a few of them fill a megabyte.
    QImage noise(256, 256, QImage::Format_RGB32);
    std::mt19937 random(5);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random() & 0xffffff);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(noise.save(&buffer, "PNG"));
    ASSERT_GT(bytes.size(), 150000);
    server.setDefaultReply(TileReply::raw(bytes));
    service->SetCapacityMB(1);

    openView(MapType::OpenStreetMap, 45, 10, 10);
    core->StartPan({0, 0});
    qint64 most = 0;
    for (int step = 1; step <= 30; ++step) {
        const int arrived = service->CopyStatistics().tilesFromNet;
        ASSERT_TRUE(runEventsUntil([&] { return service->CopyStatistics().tilesFromNet > arrived; }));
        most = std::max(most, service->ByteTotal());
        core->PanTo({-256 * step, 0});
    }
    core->EndPan();
    EXPECT_GE(service->CopyStatistics().tilesFromNet, 30);
    EXPECT_LE(most, (1 << 20) + bytes.size());
}

// The fetches of the place the view left give up their network slots at
// once: the new place does not wait for a server that hangs.
TEST_F(TileLoader, APanNeverWaitsForTheOldPlace)
{
    service->timeout = 120000;
    server.setDefaultReply(TileReply::png(120000));
    openView(MapType::OpenStreetMap, 45, 10, 8);
    ASSERT_TRUE(runEventsUntil([&] { return server.requestCount() == 5; }));
    server.setDefaultReply(TileReply::png());
    core->PanBy({-3000, 0});
    ASSERT_TRUE(waitForTiles(25));
    expectViewLoaded(MapType::OpenStreetMap);
}

TEST_F(TileLoader, StoppingDoesNotWaitForASlowServer)
{
    server.setDefaultReply(TileReply::png(30000));
    openView(MapType::OpenStreetMap, 45, 10, 5);
    ASSERT_TRUE(runEventsUntil([&] { return server.requestCount() == 5; }));
    const auto start = std::chrono::steady_clock::now();
    core->StopLoading();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(core->Statistics().runningThreads, 0);
    EXPECT_EQ(core->Pending(), 0);
    EXPECT_EQ(core->tileTable.Count(), 0);
}

TEST_F(TileLoader, ChangingTheMapTypeEndsTheRunsBeforeItReturns)
{
    server.setDefaultReply(TileReply::png(30000));
    openView(MapType::OpenStreetMap, 45, 10, 5);
    ASSERT_TRUE(runEventsUntil([&] { return server.requestCount() == 5; }));
    server.setDefaultReply(TileReply::png());
    const auto start = std::chrono::steady_clock::now();
    core->ChangeMapType(MapType::OpenStreetOsm);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    ASSERT_TRUE(waitForTiles(25));
    expectViewLoaded(MapType::OpenStreetOsm);
}

}  // namespace
