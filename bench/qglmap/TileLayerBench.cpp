// The engine-tile layer of the 2D map painting 40 RGBA tiles of 256 x 256
// into a 1920 x 1080 view, against copying the same bytes into a picture and
// drawing it into the same places. Before each paint the engine paints into
// every tile it has and hands its mosaic over again, as in a live run: the
// layer converts every tile anew. The engine's own painting is left out of
// both times. Goal: within 2x.

#include "bench/support/BenchGoal.h"
#include "framework/config/Config.h"
#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "visualizer/map2d/TileLayerItem.h"
#include "visualizer/map2d/Visualizer2D.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int kTiles = 40;
constexpr int kSide = 256;
constexpr int kPaints = 30;
constexpr int kZoom = 16;
constexpr double kGoal = 2.0;

// A tile shares its buffer with its picture, and the engine paints into it.
class BenchTile : public Tarnel::Tile {
public:
    explicit BenchTile(Tarnel::GImage image) : image_(std::move(image)) {}
    Tarnel::GImage image() override { return image_; }

private:
    Tarnel::GImage image_;
};

// The engine's change between two paints: a line across every tile.
void paintInto(std::vector<Tarnel::GImage>& pictures, int paint)
{
    for (Tarnel::GImage& picture : pictures) {
        unsigned char* row = picture.data + std::size_t((paint * 7) % kSide) * kSide * 4;
        for (int x = 20; x < kSide; ++x)
            row[x * 4 + 1] = static_cast<unsigned char>(paint);
    }
}

// The mosaic's tiles by column and row, made once.
class BenchMosaic : public Tarnel::TileManager {
public:
    SPtr<Tarnel::Tile> tile(int x, int y, int zoom) override
    {
        if (zoom != kZoom)
            return nullptr;
        const auto found = tiles.find({x, y});
        return found == tiles.end() ? nullptr : found->second;
    }
    std::map<std::pair<int, int>, SPtr<Tarnel::Tile>> tiles;
};

// Mostly opaque photo-like pixels with a transparent margin, as a mosaic's
// edge tiles have.
Tarnel::GImage mosaicPixels(std::mt19937& random)
{
    std::vector<unsigned char> bytes(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = &bytes[(y * kSide + x) * 4];
            const unsigned value = random();
            p[0] = value & 255;
            p[1] = (value >> 8) & 255;
            p[2] = (value >> 16) & 255;
            p[3] = x < 20 || y < 20 ? 0 : 255;
        }
    return Tarnel::GImage(kSide, kSide, 24, bytes.data());
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Tarnel::Config& config = Tarnel::Config::Instance();
    config.stringTable.Set("MainWindow.MapCache", QDir::tempPath().toStdString() + "/orvane-bench-tile-layer");
    config.Insert("MainWindow.MapType", "GoogleMap");

    Visualizer2D view;
    core::TileService::Global()->accessMode = core::TileAccess::DatabaseOnly;
    view.resize(1920 + 2, 1080 + 2);
    view.show();
    for (int i = 0; i < 200 && view.mapItem()->MapRect().size() != QSizeF(view.mapView()->viewport()->size()); ++i)
        app.processEvents(QEventLoop::AllEvents, 10);
    view.mapItem()->SetZoom(kZoom);
    app.processEvents();

    TileLayerItem* layer = view.tileLayer();
    const TileLayerItem::TileRange range = layer->visibleTiles(kZoom);
    auto mosaic = std::make_shared<BenchMosaic>();
    std::mt19937 random(11);
    std::vector<Tarnel::GImage> pictures;
    std::vector<QRect> targets;
    for (int x = range.x0; x <= range.x1 && int(pictures.size()) < kTiles; ++x)
        for (int y = range.y0; y <= range.y1 && int(pictures.size()) < kTiles; ++y) {
            pictures.push_back(mosaicPixels(random));
            mosaic->tiles[{x, y}] = std::make_shared<BenchTile>(pictures.back());
            targets.push_back(layer->tileTarget(x, y, kZoom));
        }
    if (int(pictures.size()) != kTiles) {
        std::fprintf(stderr, "the view shows %zu tiles, not %d\n", pictures.size(), kTiles);
        return 1;
    }
    layer->setTileSource(mosaic);

    QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // A paint of the whole view, as the map view asks for it.
    QStyleOptionGraphicsItem option;
    option.exposedRect = layer->boundingRect();
    const auto layerPaints = [&] {
        QElapsedTimer timer;
        qint64 spent = 0;
        for (int i = 0; i < kPaints; ++i) {
            paintInto(pictures, i);
            timer.start();
            layer->setTileSource(mosaic);
            QPainter painter(&target);
            layer->paint(&painter, &option, nullptr);
            spent += timer.nsecsElapsed();
        }
        return double(spent);
    };
    QImage scratch(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const auto copyAndDraw = [&] {
        QElapsedTimer timer;
        qint64 spent = 0;
        for (int i = 0; i < kPaints; ++i) {
            paintInto(pictures, i);
            timer.start();
            QPainter painter(&target);
            for (int t = 0; t < kTiles; ++t) {
                std::memcpy(scratch.bits(), pictures[t].data, pictures[t].byteSize());
                painter.drawImage(targets[t], scratch);
            }
            spent += timer.nsecsElapsed();
        }
        return double(spent);
    };

    layerPaints();
    copyAndDraw();
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double layerTime = layerPaints();
        const double peerTime = copyAndDraw();
        std::printf("run %d: layer %.2f ms a paint, copy and draw %.2f ms\n", run + 1, layerTime / kPaints / 1e6,
                    peerTime / kPaints / 1e6);
        ratios.push_back(layerTime / peerTime);
    }
    BenchGoals goals;
    goals.checkRuns("engine tile layer, 40 RGBA tiles all changed / copy and draw the same bytes", ratios, kGoal);
    return goals.exitCode();
}
