// The base map of an opened survey, as the user sees it on a real X display:
// tiles that carry their own column, row and zoom, from a filled tile cache
// while every request to the network hangs, or from the loopback tile
// server (the engine's proxy) alone, appear on the screen under the frame
// markers, each at the place the Web Mercator formula below gives.

#include "map/core/TileService.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WebMercator.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/tileserver/TileServer.h"
#include "visualizer/VisualizerQGLMap.h"
#include "visualizer/map2d/SLAMFrameItemGroup.h"
#include "visualizer/map2d/TileLayerItem.h"
#include "map/internals/Core.h"
#include "visualizer/map2d/Visualizer2D.h"

#include "framework/config/Config.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace orvane::test;

namespace {

constexpr int kZoom = 18;
constexpr double kSurveyLat = 47.3769;
constexpr double kSurveyLon = 8.5417;
// Tiles on each side of the survey's centre tile that the cache holds.
constexpr int kReach = 8;
constexpr int kTextBand = 48;

// Blue tells neighbouring tiles apart; red and green are the pixel's own
// column and row inside its tile.
int tileCode(int x, int y)
{
    return 32 + (x % 8) * 24 + (y % 8) * 3;
}

QByteArray paintedTile(int x, int y, int zoom)
{
    QImage image(256, 256, QImage::Format_RGB32);
    for (int py = 0; py < 256; ++py)
        for (int px = 0; px < 256; ++px)
            image.setPixel(px, py, qRgb(px, py, tileCode(x, y)));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 256, kTextBand), Qt::AlignCenter,
                     QStringLiteral("x %1  y %2  zoom %3").arg(x).arg(y).arg(zoom));
    painter.end();
    return pictureBytes(image);
}

// The tile columns and rows the cache or the server has, around the survey.
QList<QPoint> surveyTiles()
{
    const QPointF centre = webMercatorPixel(kSurveyLat, kSurveyLon, kZoom);
    const int cx = int(centre.x()) / 256;
    const int cy = int(centre.y()) / 256;
    QList<QPoint> tiles;
    for (int x = cx - kReach; x <= cx + kReach; ++x)
        for (int y = cy - kReach; y <= cy + kReach; ++y)
            tiles << QPoint(x, y);
    return tiles;
}

// Writes the tile cache the program finds in the user folder, with the
// sqlite3 driver of Qt and the cache's own schema.
void fillTileCache(const QString& file)
{
    QDir().mkpath(QFileInfo(file).path());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const char* statement :
             {"CREATE TABLE Tiles (id INTEGER NOT NULL PRIMARY KEY, X INTEGER NOT NULL, Y INTEGER NOT NULL, Zoom "
              "INTEGER NOT NULL, Type INTEGER NOT NULL,Date TEXT)",
              "CREATE TABLE TilesData (id INTEGER NOT NULL PRIMARY KEY CONSTRAINT fk_Tiles_id REFERENCES Tiles(id) ON "
              "DELETE CASCADE, Tile BLOB NULL)"})
            ASSERT_TRUE(query.exec(QLatin1String(statement)));
        db.transaction();
        for (const QPoint& t : surveyTiles()) {
            query.prepare(QStringLiteral("INSERT INTO Tiles(X, Y, Zoom, Type, Date) VALUES (?, ?, ?, 32, 'x')"));
            query.addBindValue(t.x());
            query.addBindValue(t.y());
            query.addBindValue(kZoom);
            ASSERT_TRUE(query.exec());
            query.prepare(QStringLiteral("INSERT INTO TilesData(id, Tile) VALUES (last_insert_rowid(), ?)"));
            query.addBindValue(paintedTile(t.x(), t.y(), kZoom));
            ASSERT_TRUE(query.exec());
        }
        ASSERT_TRUE(db.commit());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

class BaseMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string survey = tempDir() + "/SampleSurvey";
        projectFile = survey + "/SampleSurvey.orv";
        const CommandResult made =
            runCommand(std::string(SAMPLESURVEY_PROGRAM) + " --out '" + survey + "/images' --count 6 --size 320x240" +
                       " --calib '" + survey + "/calib' --project '" + projectFile + "' 2>&1");
        ASSERT_EQ(made.exitCode, 0) << made.output;
        guiApp();
        ASSERT_TRUE(server.start());
        core::TileService::Global()->SetProxy(server.proxy());
        core::TileService::Global()->correctVersions = false;
        Tarnel::Config& config = Tarnel::Config::Instance();
        config.Insert("MainWindow.MapType", "OpenStreetMap");
        config.Insert("MainWindow.FrameStatus", "1");
        // Home fits the survey at the deepest zoom that shows it all, up to
        // the mosaic's deepest level: the level of the tiles made here.
        config.Insert("Tessara.MaxZoomLevel", std::to_string(kZoom));
    }

    // Opens the survey in the window and waits until the screen shows the
    // base map where it belongs, at most `deadlineMs` from the opening;
    // saves what the screen shows for the log.
    void openAndLook(const char* shotName, qint64 deadlineMs = 30000)
    {
        WindowSetup setup;
        setup.visualizer = "qglmap";
        WindowHarness harness(setup);
        MainWindow& window = harness.window();
        window.resize(1280, 960);
        window.show();
        ASSERT_TRUE(waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        auto* visualizer = dynamic_cast<VisualizerQGLMap*>(harness.data().visualizer.get());
        ASSERT_TRUE(visualizer);
        view2D = visualizer->view2D();
        mapView = view2D->mapView();

        QElapsedTimer sinceOpen;
        sinceOpen.start();
        ASSERT_TRUE(window.slotOpen(QString::fromStdString(projectFile)));
        ASSERT_TRUE(waitUntil([&] { return view2D->markers()->size() == 6; }));
        double share = 0;
        const bool shown = waitUntil(
            [&] {
                share = shareInPlace();
                return share >= 0.9;
            },
            int(std::max<qint64>(0, deadlineMs - sinceOpen.elapsed())));
        const QImage shot = screen(window);
        QDir().mkpath(ORVANE_SCREENSHOT_DIR);
        const QString file = QString(ORVANE_SCREENSHOT_DIR) + "/" + shotName;
        shot.save(file);
        std::printf("The window with its base map: %s\n", qPrintable(file));
        EXPECT_TRUE(shown) << "share of the map showing the right tile pixel: " << share;
    }

    // The screen's pixels of a widget's window region, as X shows them.
    static QImage screen(QWidget& widget)
    {
        const QPoint at = widget.mapToGlobal(QPoint(0, 0));
        return widget.screen()->grabWindow(0, at.x(), at.y(), widget.width(), widget.height()).toImage();
    }

    // Of the points of a grid over the map that only the base map covers,
    // the share that shows the tile pixel the Mercator formula places there.
    double shareInPlace()
    {
        QWidget* viewport = mapView->viewport();
        const QImage shown = screen(*viewport);
        mapcontrol::MapGraphicItem* map = mapView->map;
        const QRectF mapRect = map->MapRect();
        const QPointF centre(int(mapRect.width()) / 2, int(mapRect.height()) / 2);
        // Home centres the view on the survey's frames.
        const internals::PointLatLng shownCentre = view2D->mapCore()->position;
        const QPointF centrePixel = webMercatorPixel(shownCentre.Lat, shownCentre.Lng, kZoom);
        const QPointF origin(std::floor(centrePixel.x() + 0.5), std::floor(centrePixel.y() + 0.5));
        int looked = 0;
        int right = 0;
        for (int sy = 7; sy < int(mapRect.height()); sy += 23) {
            for (int sx = 7; sx < int(mapRect.width()); sx += 23) {
                const QPoint onViewport = mapView->mapFromScene(QPointF(sx, sy));
                if (!onlyTheBaseMap(onViewport) || !shown.rect().contains(onViewport))
                    continue;
                const double wx = origin.x() + sx - centre.x();
                const double wy = origin.y() + sy - centre.y();
                const int tx = int(std::floor(wx / 256));
                const int ty = int(std::floor(wy / 256));
                const int px = int(wx - tx * 256.0);
                const int py = int(wy - ty * 256.0);
                if (px < 3 || px > 252 || py < kTextBand || py > 252)
                    continue;
                ++looked;
                const QRgb c = shown.pixel(onViewport);
                right += std::abs(qRed(c) - px) <= 2 && std::abs(qGreen(c) - py) <= 2 && qBlue(c) == tileCode(tx, ty);
            }
        }
        return looked >= 200 ? double(right) / looked : 0;
    }

    // No item but the map itself (and the engine's tile layer and the
    // markers' group, which draw nothing here) at that point.
    bool onlyTheBaseMap(const QPoint& onViewport) const
    {
        for (QGraphicsItem* item : mapView->items(onViewport)) {
            if (item != mapView->map && item != view2D->tileLayer() && item != view2D->markers())
                return false;
        }
        return true;
    }

    std::string projectFile;
    TileServer server;
    Visualizer2D* view2D = nullptr;
    mapcontrol::MapViewWidget* mapView = nullptr;
};

// With the network gone, the start position's tiles wait for their
// time-outs; the survey's cached tiles must not wait behind them.
TEST_F(BaseMap, ComesFromTheCacheWhileTheNetworkHangs)
{
    server.setDefaultReply(TileReply::png(600000));
    fillTileCache(QString::fromStdString(tempDir()) + "/orvane/mapcache/TileCache.qmdb");
    // Cached tiles that waited for a network slot would show only after a
    // fetch's time-out.
    openAndLook("base-map-from-cache.png", core::TileService::Global()->timeout / 2);
    EXPECT_EQ(core::TileService::Global()->CopyStatistics().tilesFromNet, 0);
}

TEST_F(BaseMap, ComesFromTheTileServer)
{
    server.setDefaultReply(TileReply::status404());
    for (const QPoint& t : surveyTiles())
        server.setReply(QStringLiteral("/%1/%2/%3.png").arg(kZoom).arg(t.x()).arg(t.y()),
                        TileReply::raw(paintedTile(t.x(), t.y(), kZoom)));
    openAndLook("base-map-from-server.png");
    EXPECT_GT(core::TileService::Global()->CopyStatistics().tilesFromNet, 0);
}

}  // namespace
