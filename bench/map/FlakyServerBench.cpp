// Loads the 25 tiles of an 800 x 600 view from a loopback tile server that
// answers each tile after 100 ms, once healthy and once flaky: the first
// three requests for every tile are turned down at once (503), as by an
// overloaded server. The peer is the healthy server in the same run. Goal:
// the flaky server fills the view within 3x of the healthy one's time.

#include "bench/support/BenchGoal.h"
#include "map/core/CacheFolders.h"
#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "tests/support/tileserver/CoreTest.h"
#include "tests/support/tileserver/TileServer.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDelayMs = 100;
constexpr int kFailures = 3;
constexpr double kGoal = 3.0;

// Seconds until the view at a place never seen before holds all 25 tiles;
// negative when they do not arrive.
double fillView(int place)
{
    internals::Core core;
    core.ChangeMapType(core::MapType::OpenStreetMap);
    core.ResizeView(800, 600);
    core.ChangeZoom(8);
    core.SetPosition({-50.0 + 7 * place, -150.0 + 23 * place});
    const auto start = std::chrono::steady_clock::now();
    core.Activate();
    if (!orvane::test::runEventsUntil([&] { return core.tileTable.Count() == 25; }, 60000))
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    orvane::test::coreApp();
    QTemporaryDir dir;
    BenchGoals goals;
    const char* const path = "25 visible tiles, each turned down 3 times / a healthy server";
    orvane::test::TileServer server;
    if (!server.start()) {
        goals.broken(path);
        return goals.exitCode();
    }
    server.setDefaultReply(orvane::test::TileReply::png(kDelayMs));
    core::TileService* service = core::TileService::Global();
    service->SetProxy(server.proxy());
    core::CacheFolders::Global()->SetCacheRoot(dir.path() + "/");

    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        server.failFirst(0, {});
        const double healthy = fillView(2 * run);
        server.failFirst(kFailures, orvane::test::TileReply::raw("busy", 503));
        const double flaky = fillView(2 * run + 1);
        if (healthy <= 0 || flaky <= 0) {
            std::printf("the view's tiles did not arrive\n");
            goals.broken(path);
            return goals.exitCode();
        }
        std::printf("run %d: healthy %.3f s, flaky %.3f s\n", run + 1, healthy, flaky);
        ratios.push_back(flaky / healthy);
    }
    goals.checkRuns(path, ratios, kGoal);
    return goals.exitCode();
}
