// The mosaic beyond its memory budget: tiles wait in a folder of its own in
// the cache folder, come back unchanged when asked for, and the folder goes
// with the mosaic.

#include "tests/sdk/EngineTestSupport.h"

#include "framework/core/Tile.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

constexpr double kLat = 34.2;
constexpr double kLng = 108.9;
constexpr int kFrames = 12;

// A 640 x 480 picture from 100 m, every 30 m northwards: some twenty tiles
// each at zoom 20.
SPtr<TestFrame> frameAt(std::uint64_t id)
{
    auto frame = std::make_shared<TestFrame>(id, quarteredPicture(640, 480));
    frame->fix = Point3d(kLng, kLat + double(id) * 30 / 111000, 500);
    frame->heightAboveGround = 100;
    frame->camera_ = Tarnel::Camera({640, 480, 500, 500, 320, 240});
    return frame;
}

SPtr<Tarnel::TileManager> run(const std::string& cacheMB, const std::string& cacheFolder)
{
    Tarnel::Config store;
    configureEngine(store, "GPS", 20, 17);
    store.Insert("Tessara.CacheMB", cacheMB);
    store.Insert("Tessara.CacheFolder", cacheFolder);
    Collector collector;
    auto engine = startEngine(store, collector);
    if (!engine)
        return nullptr;
    for (std::uint64_t id = 1; id <= kFrames; ++id)
        engine->processFrame(frameAt(id));
    EXPECT_TRUE(collector.waitForCount(kFrames * kResultsPerFrame));
    engine.reset();
    return collector.all<Tarnel::TileManager>().back();
}

std::size_t filesBelow(const std::string& folder)
{
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        count += entry.is_regular_file();
    return count;
}

TEST(MosaicCache, TilesBeyondTheBudgetWaitOnDiskAndComeBackUnchanged)
{
    const std::string small = tempDir() + "/small", large = tempDir() + "/large";
    fs::create_directories(small);
    fs::create_directories(large);
    // One mebibyte holds four tiles; the flight paints far more.
    auto bounded = run("1", small);
    auto unbounded = run("1000", large);
    ASSERT_TRUE(bounded && unbounded);
    EXPECT_GT(filesBelow(small), 100u);
    EXPECT_EQ(filesBelow(large), 0u);

    int compared = 0;
    for (int zoom = 20; zoom >= 17; --zoom) {
        const auto first = webMercatorTile(kLat, kLng, zoom);
        const auto last = webMercatorTile(kLat + (kFrames + 2) * 30.0 / 111000, kLng, zoom);
        for (int x = first.x - 3; x <= first.x + 3; ++x) {
            for (int y = last.y - 3; y <= first.y + 3; ++y) {
                const auto a = bounded->tile(x, y, zoom), b = unbounded->tile(x, y, zoom);
                ASSERT_EQ(bool(a), bool(b)) << zoom << "/" << x << "/" << y;
                if (!a)
                    continue;
                const Tarnel::GImage pa = a->image(), pb = b->image();
                ASSERT_EQ(pa.byteSize(), pb.byteSize());
                EXPECT_EQ(std::memcmp(pa.data, pb.data, pa.byteSize()), 0) << zoom << "/" << x << "/" << y;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100);

    bounded.reset();
    EXPECT_EQ(filesBelow(small), 0u);
    EXPECT_TRUE(fs::is_directory(small));
}

// A cache folder that cannot be written keeps the tiles in memory: the budget
// gives way before a tile is lost.
TEST(MosaicCache, UnwritableFolderKeepsEveryTile)
{
    const std::string notAFolder = tempDir() + "/file";
    writeFile(notAFolder, "x");
    ::setenv("TMPDIR", notAFolder.c_str(), 1);
    auto mosaic = run("1", notAFolder);
    ASSERT_TRUE(mosaic);
    const auto [x, y] = webMercatorTile(kLat + 30.0 / 111000, kLng, 20);
    EXPECT_NE(mosaic->tile(x, y, 20), nullptr);
    const auto [lx, ly] = webMercatorTile(kLat + kFrames * 30.0 / 111000, kLng, 20);
    EXPECT_NE(mosaic->tile(lx, ly, 20), nullptr);
}

}  // namespace
}  // namespace orvane::test
