// Repaints a 1920 x 1080 map view whose 40 visible tiles (256 x 256 JPEG
// pictures from a loopback tile server) are in its tile table, and, in the
// same run, draws the same 40 tiles at the same places from pixmaps decoded
// beforehand. Goal: the view's repaint within 2x, so decoded tiles are kept
// and not decoded again at every paint.

#include "bench/support/BenchGoal.h"
#include "map/core/CacheFolders.h"
#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "map/mapcontrol/MapWidgetSettings.h"
#include "tests/support/tileserver/CoreTest.h"
#include "tests/support/tileserver/TileServer.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kZoom = 15;
constexpr int kTiles = 40;
constexpr int kPaints = 30;
constexpr double kGoal = 2.0;

using Clock = std::chrono::steady_clock;

struct PlacedPixmap {
    QRect target;
    QPixmap pixmap;
};

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    orvane::test::TileServer server;
    if (!server.start())
        return 2;
    server.setDefaultReply(orvane::test::TileReply::jpeg());
    core::TileService* service = core::TileService::Global();
    service->SetProxy(server.proxy());
    service->correctVersions = false;
    core::CacheFolders::Global()->SetCacheRoot(dir.path() + "/");

    mapcontrol::MapViewWidget view(nullptr, new mapcontrol::MapWidgetSettings);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(kWidth, kHeight);
    internals::Core* core = view.core;
    mapcontrol::MapGraphicItem* map = view.map;
    core->ChangeMapType(core::MapType::OpenStreetMap);
    map->SetZoom(kZoom);
    // The view's centre 192 pixels right of and 28 below a tile corner, so
    // that 8 x 5 tiles cover the view.
    core->SetPosition(core->projection->PixelToLatLng(1000 * 256 + 192, 700 * 256 + 28, kZoom));
    view.show();
    const bool loaded = orvane::test::runEventsUntil(
        [&] {
            return core->started && core->Pending() == 0 && core->Statistics().runningThreads == 0
                   && core->tileTable.Count() == core->VisibleTiles().size();
        },
        60000);
    BenchGoals goals;
    const char* path = "map view repaint, 1920x1080 over 40 cached JPEG tiles, vs drawing pre-decoded pixmaps";
    if (!loaded) {
        std::printf("the view's tiles did not arrive\n");
        goals.broken(path);
        return goals.exitCode();
    }

    // The peer: the tiles that overlap the view, decoded once.
    std::vector<PlacedPixmap> placed;
    for (const core::Point& pos : core->VisibleTiles()) {
        const QRect target(pos.X * 256 + core->viewOffset.X, pos.Y * 256 + core->viewOffset.Y, 256, 256);
        if (!target.intersects(QRect(0, 0, kWidth, kHeight)))
            continue;
        const auto tile = core->tileTable.FindTile(pos);
        if (tile)
            placed.push_back({target, QPixmap::fromImage(QImage::fromData(tile->Layers().value(0)))});
    }
    std::printf("tiles in view: %zu\n", placed.size());
    if (placed.size() != kTiles) {
        goals.broken(path);
        return goals.exitCode();
    }

    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionGraphicsItem option;
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        auto start = Clock::now();
        for (int i = 0; i < kPaints; ++i) {
            QPainter painter(&canvas);
            map->paint(&painter, &option);
        }
        const double ours = seconds(start);
        start = Clock::now();
        for (int i = 0; i < kPaints; ++i) {
            QPainter painter(&canvas);
            for (const PlacedPixmap& p : placed)
                painter.drawPixmap(p.target, p.pixmap);
        }
        const double theirs = seconds(start);
        std::printf("per paint: view %.3f ms, pre-decoded %.3f ms\n", ours / kPaints * 1e3, theirs / kPaints * 1e3);
        ratios.push_back(ours / theirs);
    }
    goals.checkRuns(path, ratios, kGoal);
    return goals.exitCode();
}
