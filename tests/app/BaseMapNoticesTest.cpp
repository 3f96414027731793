// What the base map's engine says reaches the window: an unreachable tile
// server once in the status bar and the log, an unreadable tile cache in
// the log, whichever thread says it.

#include "map/core/MapNotices.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <QThread>

using orvane::test::waitUntil;
using orvane::test::WindowHarness;

namespace {

TEST(BaseMapNotices, AnUnreachableServerIsSaidOnceAndAnUnreadableCacheIsLogged)
{
    WindowHarness harness;
    const QString offline = MainWindow::tr("Map offline: showing cached tiles only.");
    QThread* loader = QThread::create([] {
        for (int i = 0; i < 3; ++i)
            core::MapNotices::Global()->TilesUnreachable();
        core::MapNotices::Global()->CacheUnreadable("/maps/TileCache.qmdb", "/maps/TileCache.qmdb.broken");
    });
    loader->start();
    ASSERT_TRUE(waitUntil([&] { return harness.terminalText().contains("TileCache.qmdb.broken"); }));
    loader->wait();
    delete loader;
    EXPECT_EQ(harness.data().statusLabel->text(), offline);
    const QString log = harness.terminalText();
    EXPECT_EQ(log.count(offline), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("/maps/TileCache.qmdb could not be read: it was moved to /maps/TileCache.qmdb.broken"))
        << log.toStdString();

    core::MapNotices::Global()->CacheUnreadable("/other/TileCache.qmdb", QString());
    EXPECT_TRUE(waitUntil([&] { return harness.terminalText().contains("/other/TileCache.qmdb cannot be read"); }));
}

// A tile server that refuses tiles is said once, by its name and the
// status it answered, in the status bar and the log; another server that
// refuses is said too.
TEST(BaseMapNotices, AServerThatRefusesTilesIsSaidOnceWithItsStatus)
{
    WindowHarness harness;
    QThread* loader = QThread::create([] {
        for (int i = 0; i < 3; ++i)
            core::MapNotices::Global()->TilesRefused("tile.example.org", 429);
        core::MapNotices::Global()->TilesRefused("maps.example.net", 503);
    });
    loader->start();
    ASSERT_TRUE(waitUntil([&] { return harness.terminalText().contains("maps.example.net"); }));
    loader->wait();
    delete loader;
    const QString first = "The map tile server tile.example.org refuses tiles (HTTP status 429): the map shows cached tiles.";
    const QString second = "The map tile server maps.example.net refuses tiles (HTTP status 503): the map shows cached tiles.";
    EXPECT_EQ(harness.data().statusLabel->text(), second);
    const QString log = harness.terminalText();
    EXPECT_EQ(log.count(first), 1) << log.toStdString();
    EXPECT_EQ(log.count(second), 1) << log.toStdString();
}

}  // namespace
