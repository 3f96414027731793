// The cache folders and the thread that writes fetched tiles into the tile
// database.

#include "map/core/CacheFolders.h"
#include "map/core/TileCacheQueue.h"
#include "tests/map/ForeignLock.h"
#include "tests/support/TestEnv.h"
#include "tests/support/tileserver/CoreTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <thread>
#include <vector>

using core::CacheFolders;
using core::CacheWriteItem;
using core::TileCacheQueue;
using orvane::test::runEventsUntil;

namespace {

QString home()
{
    return QString::fromStdString(orvane::test::tempDir());
}

// The bytes differ for each x, so image(12) is "tile 12" and a tile stored under the wrong
// position cannot pass for the right one.
QByteArray image(int x)
{
    return QByteArray("tile ") + QByteArray::number(x);
}

// Only x varies. The 32, the 0 and the 6 must stay equal to those in CacheWriter::stored(), or the
// tests would look for tiles under another key.
CacheWriteItem item(int x)
{
    return CacheWriteItem(32, {x, 0}, image(x), 6);
}

// CacheFolders is one object for the whole process, so each test points it at a root below its own
// home() before a queue writes anything.
class CacheWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        orvane::test::coreApp();
        CacheFolders::Global()->SetCacheRoot(home() + "/root/");
    }
    // Reads the database directly and compares the bytes, so it turns true only once the tile is
    // really written, not when it is merely queued.
    static bool stored(int x) { return CacheFolders::Global()->database.LoadTile(32, {x, 0}, 6) == image(x); }
};

TEST(CacheFolders, FirstUseWithoutANamedRootMakesTheHomeCache)
{
    // The cache folders are made once per process, at their first use.
    if (orvane::test::rerunAlone())
        return;
    orvane::test::coreApp();
    CacheFolders* folders = CacheFolders::Global();
    EXPECT_EQ(folders->CacheRoot(), home() + "/mapscache/");
    EXPECT_TRUE(QFile::exists(home() + "/mapscache/TileCache.qmdb"));
}

TEST(CacheFolders, ARootNamedBeforeFirstUseIsTheOnlyCacheMadeAndARootMovesEverything)
{
    // The cache folders are made once per process, at their first use.
    if (orvane::test::rerunAlone())
        return;
    orvane::test::coreApp();
    const QString named = home() + "/named/";
    // This has to come before the first Global() call, which makes the folders. Called later, the
    // home cache would already exist and the check for its absence would fail.
    CacheFolders::UseCacheRoot(named);
    CacheFolders* folders = CacheFolders::Global();
    EXPECT_EQ(folders->CacheRoot(), named);
    EXPECT_TRUE(QFile::exists(named + "TileCache.qmdb"));
    EXPECT_FALSE(QFileInfo::exists(home() + "/mapscache"));

    const QString root = home() + "/elsewhere/";
    // After first use the root is changed on the object itself, and the database, geocoder and
    // placemark files must all follow it.
    folders->SetCacheRoot(root);
    EXPECT_TRUE(QFile::exists(root + "TileCache.qmdb"));
    EXPECT_EQ(folders->database.Directory(), root);
    folders->WriteGeocoderCache("berlin", "200,4,52.5,13.4");
    EXPECT_TRUE(QFile::exists(root + "GeocoderCache/berlin.geo"));
    EXPECT_EQ(folders->ReadGeocoderCache("berlin"), "200,4,52.5,13.4");
    folders->WritePlacemarkCache("here", "200,8,\"Unter den Linden\"");
    EXPECT_TRUE(QFile::exists(root + "PlacemarkCache/here.plc"));
}

TEST(CacheFolders, CachedAnswersEndAtTheirFirstBlank)
{
    orvane::test::coreApp();
    CacheFolders* folders = CacheFolders::Global();
    // "a b" is read back as "a". A missing file reads as an empty string, so a caller needs no
    // separate check for existence.
    folders->WriteGeocoderCache("two", "a b");
    EXPECT_EQ(folders->ReadGeocoderCache("two"), "a");
    EXPECT_EQ(folders->ReadGeocoderCache("missing"), "");
    EXPECT_EQ(folders->ReadPlacemarkCache("missing"), "");
}

TEST_F(CacheWriter, ThreadEndsWhenIdleAndTheNextItemStartsIt)
{
    TileCacheQueue queue;
    queue.SetIdleTimeout(50);
    queue.AddItem(item(1));
    EXPECT_TRUE(runEventsUntil([] { return stored(1); }));
    // Waiting for the thread to end first makes sure that the second item finds no running thread
    // and has to start a new one.
    EXPECT_TRUE(runEventsUntil([&] { return !queue.IsRunning(); }));

    queue.AddItem(item(2));
    EXPECT_TRUE(runEventsUntil([] { return stored(2); }));
}

// Items that arrive just as the idle thread ends are written all the same.
TEST_F(CacheWriter, NoItemIsLostWhileTheThreadEndsAndStartsAgain)
{
    TileCacheQueue queue;
    // The shortest timeout makes the thread end between items again and again, which is the moment
    // the three adders try to hit.
    queue.SetIdleTimeout(1);
    std::vector<std::thread> adders;
    for (int t = 0; t < 3; ++t) {
        adders.emplace_back([&queue, t] {
            for (int i = 0; i < 12; ++i) {
                // Each adder has its own range, 0 to 11, 100 to 111 and 200 to 211, so 36
                // different tiles are expected and a lost one shows by its number. The bound on
                // the spin keeps the adder going if the thread stays alive.
                queue.AddItem(item(t * 100 + i));
                // Next item when the thread is about to end or has ended.
                for (int spin = 0; spin < 100000 && queue.IsRunning(); ++spin)
                    std::this_thread::yield();
            }
        });
    }
    for (std::thread& t : adders)
        t.join();
    for (int t = 0; t < 3; ++t) {
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(runEventsUntil([&] { return stored(t * 100 + i); })) << t * 100 + i;
    }
}

TEST_F(CacheWriter, DestroyingTheQueueWritesWhatIsLeftAndJoinsTheThread)
{
    {
        // The inner block ends the queue before the checks. They ask once and do not wait, so all
        // 15 tiles must be in the database when the destructor returns.
        TileCacheQueue queue;
        for (int x = 0; x < 15; ++x)
            queue.AddItem(item(x));
    }
    for (int x = 0; x < 15; ++x)
        EXPECT_TRUE(stored(x)) << x;
}

TEST_F(CacheWriter, ALockedCacheDoesNotHoldUpTheExit)
{
    // Declared before the queue, the lock is released after it, so the queue's destructor also
    // runs against a locked database.
    orvane::test::ForeignLock lock(home() + "/root/" + core::TileDatabase::FileName);
    ASSERT_TRUE(lock.held());
    TileCacheQueue queue;
    for (int x = 0; x < 40; ++x)
        queue.AddItem(item(x));
    const auto start = std::chrono::steady_clock::now();
    queue.Stop();
    // Only the time and the end of the thread are checked, not the tiles: with the database
    // locked, Stop() may give up on them after FinalFlushTime. The six seconds are leeway above
    // that.
    EXPECT_LT(std::chrono::steady_clock::now() - start, TileCacheQueue::FinalFlushTime + std::chrono::seconds(6));
    EXPECT_FALSE(queue.IsRunning());
}

TEST(CacheWriteItem, ComparesEveryField)
{
    EXPECT_EQ(item(1), item(1));
    EXPECT_FALSE(item(1) == item(2));
    // item(2) differs in position and image at once, so the image and the first argument are each
    // changed alone here.
    CacheWriteItem other = item(1);
    other.SetImage("tile 1x");
    EXPECT_FALSE(other == item(1));
    EXPECT_FALSE(CacheWriteItem(33, {1, 0}, image(1), 6) == item(1));
}

}  // namespace
