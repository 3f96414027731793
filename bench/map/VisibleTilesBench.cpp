// Loads the 25 tiles of an 800 x 600 view from a loopback tile server that
// answers each request after 100 ms. Five fetches at a time make 0.5 s the
// floor; goal: all 25 in the view's tile table within 1.3x of it. Also
// reports when the writer thread has them all in the tile database.

#include "bench/support/BenchGoal.h"
#include "map/core/CacheFolders.h"
#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "tests/support/tileserver/CoreTest.h"
#include "tests/support/tileserver/TileServer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kDelayMs = 100;
constexpr double kFloor = 0.5;
constexpr double kGoal = 1.3;
constexpr int kRounds = 3;

}  // namespace

int main()
{
    orvane::test::coreApp();
    QTemporaryDir dir;
    BenchGoals goals;
    const char* const path = "25 visible tiles through the loader / five fetches at a time";
    orvane::test::TileServer server;
    if (!server.start()) {
        goals.broken(path);
        return 2;
    }
    server.setDefaultReply(orvane::test::TileReply::png(kDelayMs));
    core::TileService* service = core::TileService::Global();
    service->SetProxy(server.proxy());
    core::CacheFolders::Global()->SetCacheRoot(dir.path() + "/");

    double best = 1e300;
    double bestStored = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        internals::Core core;
        core.ChangeMapType(core::MapType::OpenStreetMap);
        core.ResizeView(800, 600);
        core.ChangeZoom(6);
        // A new place each round, so no tile comes from a cache.
        core.SetPosition({-40.0 + 30 * round, -120.0 + 100 * round});
        const auto start = std::chrono::steady_clock::now();
        core.Activate();
        if (!orvane::test::runEventsUntil([&] { return core.tileTable.Count() == 25; }, 60000)) {
            std::printf("the view's tiles did not arrive\n");
            goals.broken(path);
            return goals.exitCode();
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const QList<core::Point> visible = core.VisibleTiles();
        orvane::test::runEventsUntil(
            [&] {
                return std::all_of(visible.begin(), visible.end(), [&](const core::Point& p) {
                    return !core::CacheFolders::Global()->database.LoadTile(core::MapType::OpenStreetMap, p, 6).isEmpty();
                });
            },
            60000);
        bestStored = std::min(bestStored, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    const double ratio = best / kFloor;
    std::printf("path: 25 visible tiles through the loader from a server answering after %d ms\n", kDelayMs);
    std::printf("in the tile table after %.3f s, in the database after %.3f s; floor %.3f s\n", best, bestStored, kFloor);
    goals.check(path, ratio, kGoal);
    return goals.exitCode();
}
