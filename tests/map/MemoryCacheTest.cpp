// The memory tile cache: keys, first-in-first-out trimming to a capacity in
// megabytes, and replacement of a stored tile.

#include "map/core/MemoryCache.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using core::Point;
using core::TileKey;

namespace {

// The capacity is set in these binary megabytes, so tiles of this size fill it exactly.
constexpr int kMB = 1 << 20;

// Tiles of one row, added and looked up by column.
struct Cache : core::MemoryCache {
    void add(int x, int bytes) { AddTile(TileKey(1, {x, 0}, 5), QByteArray(bytes, 'a')); }
    // An empty array stands for an absent tile, so a tile stored with 0 bytes would look missing
    // here.
    bool has(int x) const { return !FindTile(TileKey(1, {x, 0}, 5)).isEmpty(); }
};

TEST(TileKey, EqualityIgnoresTheEmptyFlagAndHashesAsSpecifiedBits)
{
    EXPECT_EQ(TileKey(1, Point(), 0), TileKey(1, Point(0, 0), 0));
    EXPECT_NE(TileKey(1, {1, 2}, 3), TileKey(4, {1, 2}, 3));
    EXPECT_NE(TileKey(1, {1, 2}, 3), TileKey(1, {1, 2}, 4));
    EXPECT_NE(TileKey(1, {1, 2}, 3), TileKey(1, {2, 1}, 3));
    // (zoom << 54) + (type << 36) + (X << 18) + Y in 64 bits, folded to 32.
    EXPECT_EQ(qHash(TileKey(1, {0, 0}, 0)), 32u);
    // The fold XORs the 64-bit value with itself shifted down by 31 and keeps the low 32 bits.
    // Here the shifted part is 2^25 + 20 * 32 = 33555072 and the low part 3 * 2^18 + 5 = 786437;
    // they share no bits, giving 34341509.
    EXPECT_EQ(qHash(TileKey(20, {3, 5}, 4)), 34341509u);
    // Negative coordinates are sign-extended and added, so they borrow from the type and zoom bits
    // above them. Joining the fields with OR would give another hash.
    EXPECT_EQ(qHash(TileKey(4005, {-1, -2}, 21)), 4118416225u);
    EXPECT_EQ(qHash(TileKey(-1, {100000, 200000}, 17)), 318567084u);
    EXPECT_EQ(TileKey(20, {3, 5}, 4).ToText(), "20 at zoom 4, pos:3,5");
}

TEST(MemoryCache, AbsentKeyGivesNothingAndTheDefaultCapacityIs22MB)
{
    Cache cache;
    EXPECT_TRUE(cache.FindTile(TileKey(1, {0, 0}, 0)).isEmpty());
    EXPECT_EQ(cache.CapacityMB(), 22);
}

TEST(MemoryCache, TrimmingDropsTheOldestInsertionsFirst)
{
    Cache cache;
    for (int i = 0; i < 23; ++i)
        cache.add(i, kMB);
    cache.FindTile(TileKey(1, {0, 0}, 5));  // a lookup does not refresh
    cache.TrimCache();
    // Trimming stops once the total fits: dropping one of the 23 tiles is enough.
    EXPECT_EQ(cache.ByteTotal(), 22 * kMB);
    EXPECT_FALSE(cache.has(0));
    for (int i = 1; i < 23; ++i)
        EXPECT_TRUE(cache.has(i)) << i;
}

TEST(MemoryCache, AStoreExactlyAtItsCapacityKeepsEverything)
{
    Cache cache;
    cache.SetCapacityMB(2);
    cache.add(0, kMB);
    cache.add(1, kMB);
    cache.TrimCache();
    EXPECT_TRUE(cache.has(0));
    EXPECT_EQ(cache.ByteTotal(), 2 * kMB);
    // One byte over the limit costs the whole oldest tile, leaving 1 MB + 1 byte.
    cache.add(2, 1);
    cache.TrimCache();
    EXPECT_FALSE(cache.has(0));
    EXPECT_TRUE(cache.has(1));
    EXPECT_EQ(cache.ByteTotal(), kMB + 1);
}

TEST(MemoryCache, ReplacingATileCountsOnlyTheNewBytes)
{
    Cache cache;
    cache.add(0, 10);
    cache.add(0, 12);
    EXPECT_EQ(cache.FindTile(TileKey(1, {0, 0}, 5)).size(), 12);
    EXPECT_EQ(cache.TileCount(), 1);
    EXPECT_EQ(cache.ByteTotal(), 12);
    // The queue records insertions, not tiles, so replacing a tile leaves its earlier entry in
    // place.
    EXPECT_EQ(cache.QueueLength(), 2);

    cache.SetCapacityMB(0);
    cache.TrimCache();
    EXPECT_EQ(cache.ByteTotal(), 0);
    EXPECT_EQ(cache.TileCount(), 0);
    // The first entry already removes the tile and brings the total to 0, so trimming stops and
    // the second entry stays behind without a tile.
    EXPECT_EQ(cache.QueueLength(), 1);
}

TEST(MemoryCache, CapacityZeroEmptiesTheCache)
{
    Cache cache;
    for (int i = 0; i < 10; ++i)
        cache.add(i, 100);
    cache.SetCapacityMB(0);
    cache.TrimCache();
    EXPECT_EQ(cache.TileCount(), 0);
    EXPECT_EQ(cache.ByteTotal(), 0);
}

TEST(MemoryCache, ThreadsLookUpAddAndTrimTogether)
{
    Cache cache;
    cache.SetCapacityMB(1);
    std::vector<std::thread> threads;
    // Each thread has its own row, so the threads share the store but not keys. Together they use
    // 1500 keys of about 1 KB, more than 1 MB, so trimming really drops tiles that later rounds
    // add again.
    for (int t = 0; t < 5; ++t) {
        threads.emplace_back([&cache, t] {
            for (int i = 0; i < 2000; ++i) {
                const TileKey key(1, {i % 300, t}, 7);
                if (cache.FindTile(key).isEmpty())
                    cache.AddTile(key, QByteArray(1024 + i % 7, 'x'));
                if (i % 100 == 0)
                    cache.TrimCache();
            }
        });
    }
    // The limit flips between 1 and 2 MB while the others trim.
    threads.emplace_back([&cache] {
        for (int i = 0; i < 200; ++i)
            cache.SetCapacityMB(i % 2 + 1);
    });
    for (std::thread& t : threads)
        t.join();
    // The last flip left 2 MB, so the limit is set again before the total is checked.
    cache.SetCapacityMB(1);
    cache.TrimCache();
    EXPECT_LE(cache.ByteTotal(), kMB);
    EXPECT_GT(cache.TileCount(), 0);
}

}  // namespace
