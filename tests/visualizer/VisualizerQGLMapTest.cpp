// The built-in visualizer as the window drives it: its registration, its
// tabs, how each operation reaches the 2D tab and the 3D view, the command
// "Visualizer", the home moves in each tab, the camera pose, and calls from
// engine-like threads while the GUI thread paints. It builds the 3D view, so
// it runs on a GL display (label gl).

#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "framework/core/GEvent.h"
#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "tests/support/LogLines.h"
#include "tests/visualizer/Map2DFixture.h"
#include "visualizer/VisualizerQGLMap.h"
#include "visualizer/map2d/SLAMFrameItem.h"
#include "visualizer/map2d/SLAMFrameItemGroup.h"
#include "visualizer/map2d/TileLayerItem.h"
#include "visualizer/map2d/Visualizer2D.h"
#include "visualizer/scene3d/Visualizer3D.h"

#include <QCoreApplication>
#include <QGLViewer/manipulatedCameraFrame.h>
#include <QTabWidget>
#include <QTranslator>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

using namespace orvane::test;

namespace {

class TypedFrame : public Tarnel::MapFrame {
public:
    TypedFrame(std::uint64_t id, std::string type, const Point3d& at = Point3d()) : MapFrame(id, 0), type_(std::move(type))
    {
        setPose(Tarnel::SIM3{Tarnel::SO3(), at, 1.0});
    }
    std::string type() override { return type_; }
    bool lonLatAlt(Point3d& out, int /*idx*/) override
    {
        out = Point3d(Visualizer2D::kStartLongitude + 0.0001 * double(_id), Visualizer2D::kStartLatitude, 100);
        return true;
    }

private:
    std::string type_;
};

class FrameMap : public Tarnel::Map {
public:
    explicit FrameMap(int count)
    {
        for (int i = 0; i < count; ++i)
            list_.push_back(std::make_shared<TypedFrame>(i, "EngineFrame", Point3d(10.0 * i, 5.0 * i, 1)));
    }
    SPtr<Tarnel::MapFrame> frame(const std::uint64_t& id) override
    {
        return id < list_.size() ? list_[id] : nullptr;
    }
    bool frames(std::vector<SPtr<Tarnel::MapFrame>>& out) override
    {
        out = list_;
        return true;
    }
    bool points(std::vector<SPtr<Tarnel::MapPoint>>& out) override
    {
        out.clear();
        return true;
    }

private:
    std::vector<SPtr<Tarnel::MapFrame>> list_;
};

class Mosaic : public Tarnel::TileManager {
public:
    SPtr<Tarnel::Tile> tile(int, int, int) override
    {
        ++asked;
        return nullptr;
    }
    std::atomic<int> asked{0};
};

class BuiltIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        configureMapSettings();
        visualizer = OrvaneVisualizer::create("qglmap");
        qglmap = dynamic_cast<VisualizerQGLMap*>(visualizer.get());
        ASSERT_NE(qglmap, nullptr);
        useTileCacheOnly();
    }

    void show()
    {
        visualizer->resize(900, 700);
        visualizer->show();
        ASSERT_TRUE(waitUntil([&] { return view2D()->mapView()->isVisible(); }));
    }

    void showTab(int index)
    {
        qglmap->tabs()->setCurrentIndex(index);
        ASSERT_TRUE(waitUntil([&] { return qglmap->tabs()->currentWidget()->isVisible(); }));
    }

    // Until the GUI thread has applied everything asked so far.
    void settle()
    {
        bool reached = false;
        QMetaObject::invokeMethod(qglmap, [&] { reached = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(waitUntil([&] { return reached; }));
    }

    Visualizer2D* view2D() const { return qglmap->view2D(); }
    Visualizer3D* view3D() const { return qglmap->view3D(); }
    internals::Core* mapCore() const { return view2D()->mapCore(); }

    static std::size_t callbacks(const std::string& command)
    {
        Tarnel::CommandTable& table = *Tarnel::Commands::Instance().table;
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto found = table.values.find(command);
        return found == table.values.end() ? 0 : found->second.size();
    }

    SPtr<OrvaneVisualizer> visualizer;
    VisualizerQGLMap* qglmap = nullptr;
};

SPtr<OrvaneVisualizer> makeOther()
{
    return nullptr;
}

TEST_F(BuiltIn, IsRegisteredAsQglmapWithTwoTabs)
{
    EXPECT_FALSE(OrvaneVisualizer::registerCreator("qglmap", &makeOther));
    EXPECT_NE(dynamic_cast<VisualizerQGLMap*>(OrvaneVisualizer::create("qglmap").get()), nullptr);

    EXPECT_EQ(visualizer->minimumWidth(), 512);
    QTabWidget* tabs = qglmap->tabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "2D");
    EXPECT_EQ(tabs->widget(0), view2D());
    EXPECT_EQ(tabs->tabText(1), "3D");
    EXPECT_EQ(tabs->widget(1), view3D());
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(BuiltIn, CommandLivesAsLongAsTheVisualizer)
{
    EXPECT_EQ(callbacks("Visualizer"), 1u);
    visualizer.reset();
    EXPECT_EQ(callbacks("Visualizer"), 0u);
    EXPECT_FALSE(Tarnel::Commands::Instance().Call("Visualizer SetMapType GaoDeSatellite"));
}

TEST_F(BuiltIn, SetMapTypeChangesTheMapAndLogsIt)
{
    LogLines log;
    show();
    ASSERT_EQ(mapCore()->mapType, 1);
    view2D()->mapItem()->lastImage = QImage(4, 4, QImage::Format_ARGB32);
    EXPECT_TRUE(Tarnel::Commands::Instance().Call("Visualizer SetMapType GaoDeSatellite"));
    EXPECT_TRUE(waitUntil([&] { return log.has("Setted MapType to GaoDeSatellite"); }));
    EXPECT_EQ(mapCore()->mapType, 3);
    EXPECT_EQ(mapCore()->maxZoom, 21);
    EXPECT_TRUE(view2D()->mapItem()->lastImage.isNull());
}

// Words of the user's language for the map types and the log line.
class MapTypeWords : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (QByteArray(context) == "MapType" && QByteArray(source) == "GoogleSatellite")
            return QString::fromUtf8("谷歌卫星图");
        if (QByteArray(context) == "VisualizerQGLMap" && QByteArray(source) == "Setted MapType to %1")
            return QString::fromUtf8("地图类型已设为 %1");
        return QString();
    }
};

TEST_F(BuiltIn, SetMapTypeTellsOnlyAChangeInTheUsersWords)
{
    LogLines log;
    MapTypeWords words;
    QCoreApplication::installTranslator(&words);
    show();
    Tarnel::Commands& commands = Tarnel::Commands::Instance();
    commands.Call("Visualizer SetMapType GoogleSatellite");
    ASSERT_TRUE(waitUntil([&] { return log.has("地图类型已设为 谷歌卫星图"); }));
    // Applied again, as every Apply of the options does: the map stays.
    commands.Call("Visualizer SetMapType GoogleSatellite");
    commands.Call("Visualizer SetMapType GaoDeSatellite");
    ASSERT_TRUE(waitUntil([&] { return log.has("地图类型已设为 GaoDeSatellite"); }));
    QCoreApplication::removeTranslator(&words);
    EXPECT_EQ(log.count("地图类型已设为 谷歌卫星图"), 1);
    EXPECT_EQ(mapCore()->mapType, 3);
}

TEST_F(BuiltIn, SetMapTypeWithAnUnknownNameChangesNothing)
{
    LogLines log;
    show();
    const int before = mapCore()->mapType;
    Tarnel::Commands& commands = Tarnel::Commands::Instance();
    commands.Call("Visualizer SetMapType NoSuchMap");
    commands.Call("Visualizer SetMapType");
    commands.Call("Visualizer Other GoogleSatellite");
    commands.Call("Visualizer SetMapType GoogleSatellite");
    ASSERT_TRUE(waitUntil([&] { return log.has("Setted MapType to GoogleSatellite"); }));
    EXPECT_TRUE(log.has("Visualizer SetMapType: no map type is called \"NoSuchMap\""));
    EXPECT_TRUE(log.has("Visualizer SetMapType: no map type is called \"\""));
    EXPECT_EQ(log.count("Setted MapType to GoogleSatellite"), 1);
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("Other"), std::string::npos) << line;
    EXPECT_NE(before, 4);
    EXPECT_EQ(mapCore()->mapType, 4);
}

TEST_F(BuiltIn, RoutesObjectsToTheTabs)
{
    show();
    auto mosaic = std::make_shared<Mosaic>();
    auto map = std::make_shared<FrameMap>(3);
    EXPECT_TRUE(visualizer->handle(nullptr));
    EXPECT_TRUE(visualizer->handle(std::make_shared<Tarnel::GObject>()));
    EXPECT_TRUE(visualizer->handle(mosaic));
    EXPECT_TRUE(visualizer->handle(std::make_shared<Tarnel::CurrentFrameEvent>(map->frame(1))));
    EXPECT_TRUE(visualizer->setMap(map));
    EXPECT_TRUE(visualizer->updateFrame(std::make_shared<TypedFrame>(1, "OrvaneFrame")));
    EXPECT_TRUE(visualizer->updateFrame(std::make_shared<TypedFrame>(2, "OrvaneFrame")));
    EXPECT_TRUE(visualizer->updateFrame(std::make_shared<TypedFrame>(2, "CurrentFrame")));
    EXPECT_FALSE(visualizer->setOffset(Point3d(0, 0, 5)));
    EXPECT_FALSE(visualizer->spare());
    settle();

    EXPECT_EQ(view2D()->tileLayer()->tileSource(), mosaic);
    EXPECT_EQ(view3D()->map(), map);
    SLAMFrameItemGroup* markers = view2D()->markers();
    ASSERT_EQ(markers->size(), 2u);
    EXPECT_EQ(markers->marker(2)->icon(), markers->icon(SLAMFrameItemGroup::Start));
    // The 2D map paints the mosaic.
    EXPECT_TRUE(waitUntil([&] { return mosaic->asked > 0; }));

    EXPECT_FALSE(visualizer->clear(""));
    settle();
    EXPECT_EQ(markers->size(), 0u);
    EXPECT_EQ(view2D()->tileLayer()->tileSource(), nullptr);
    EXPECT_EQ(view3D()->map(), nullptr);
}

TEST_F(BuiltIn, TerrainFlagRepaintsTheTileLayer)
{
    show();
    auto mosaic = std::make_shared<Mosaic>();
    visualizer->handle(mosaic);
    ASSERT_TRUE(waitUntil([&] { return mosaic->asked > 0; }));
    // Let the first paints pass, then see a switch bring another.
    settle();
    const int before = mosaic->asked;
    visualizer->setFlag("MainWindow.Terrain", 2);
    EXPECT_TRUE(waitUntil([&] { return mosaic->asked > before; }));
}

// With a base map that finishes loading, from a filled tile cache: once it
// has, nothing but the visualizer's own work repaints the map.
class BuiltInOverBaseMap : public BuiltIn {
protected:
    void SetUp() override
    {
        BuiltIn::SetUp();
        fillBaseMapCache(*view2D(), 12);
    }
};

// The places of the 2D map's engine tiles at the level the layer asks for,
// and what the screen shows there.
class MosaicOnScreen {
public:
    explicit MosaicOnScreen(Visualizer2D& view)
        : view_(view), zoom_(TileLayerItem::tileZoom(view.mapItem()->ZoomReal(), -1))
    {
        const TileLayerItem::TileRange range = view.tileLayer()->visibleTiles(zoom_);
        x = (range.x0 + range.x1) / 2;
        y = (range.y0 + range.y1) / 2;
    }

    void paint(PaintedMosaic& mosaic, int dx, QRgb colour) { mosaic.paint(x + dx, y, zoom_, colour); }
    // The screen's pixel in the middle of the tile dx columns right of the
    // one in the middle of the view.
    QRgb shown(int dx) const
    {
        const QRect target = view_.tileLayer()->tileTarget(x + dx, y, zoom_);
        return onScreen(view_.mapView()->viewport()).pixel(viewportPixel(view_, target.center()));
    }

    int x = 0;
    int y = 0;

private:
    Visualizer2D& view_;
    const int zoom_;
};

TEST_F(BuiltInOverBaseMap, EveryMosaicTheEngineHandsOverShowsOnScreen)
{
    show();
    ASSERT_TRUE(waitForBaseMap(*view2D()));
    auto mosaic = std::make_shared<PaintedMosaic>();
    MosaicOnScreen tiles(*view2D());
    ASSERT_TRUE(waitUntil([&] { return tiles.shown(0) == kBaseMapColour; }));

    tiles.paint(*mosaic, 0, qRgb(255, 0, 0));
    visualizer->handle(mosaic);
    EXPECT_TRUE(waitUntil([&] { return tiles.shown(0) == qRgb(255, 0, 0); })) << "the first mosaic";

    // The engine paints the next frame into that tile and the one beside it,
    // and hands the same mosaic over again.
    tiles.paint(*mosaic, 0, qRgb(0, 0, 255));
    tiles.paint(*mosaic, 1, qRgb(0, 255, 0));
    visualizer->handle(mosaic);
    EXPECT_TRUE(waitUntil([&] { return tiles.shown(0) == qRgb(0, 0, 255) && tiles.shown(1) == qRgb(0, 255, 0); }))
        << "the changed tiles";
    EXPECT_EQ(tiles.shown(-1), kBaseMapColour) << "a tile the mosaic does not have";
}

TEST_F(BuiltInOverBaseMap, ClearLeavesBothTabsEmptyOnScreen)
{
    show();
    auto map = std::make_shared<FrameMap>(4);
    visualizer->setMap(map);
    visualizer->updateFrame(map->frame(3));
    showTab(1);
    const QRgb trajectory = qRgb(255, 255, 0);
    ASSERT_TRUE(waitUntil([&] { return pixelsOf(onScreen(view3D()), trajectory, 0) > 20; }));
    showTab(0);
    // The markers come first: the view fits them, and the mosaic's tile is
    // placed in the view they leave.
    for (std::uint64_t id = 1; id <= 3; ++id)
        visualizer->updateFrame(std::make_shared<TypedFrame>(id, "OrvaneFrame"));
    ASSERT_TRUE(waitUntil([&] { return view2D()->markers()->size() == 3; }));
    ASSERT_TRUE(waitForBaseMap(*view2D()));

    auto mosaic = std::make_shared<PaintedMosaic>();
    MosaicOnScreen tiles(*view2D());
    tiles.paint(*mosaic, 0, qRgb(255, 0, 0));
    visualizer->handle(mosaic);
    visualizer->setFlag("MainWindow.Terrain", 1);
    ASSERT_TRUE(waitUntil([&] { return tiles.shown(0) == qRgb(255, 0, 0); }));

    // A new project is shown.
    visualizer->clear("");
    EXPECT_TRUE(waitUntil([&] { return tiles.shown(0) == kBaseMapColour; })) << "the old mosaic is gone from the screen";
    EXPECT_EQ(view2D()->markers()->size(), 0u);
    showTab(1);
    const QRgb background = view3D()->backgroundColor().rgb();
    EXPECT_TRUE(waitUntil([&] {
        const QImage shown = onScreen(view3D());
        return shown.pixel(2, 2) == background && pixelsOf(shown, trajectory, 0) == 0;
    })) << "the old scene is gone from the 3D tab";
    EXPECT_TRUE(view3D()->scene().arrays().trajectory.empty());
    EXPECT_TRUE(view3D()->scene().arrays().framePoses.empty());
}

TEST_F(BuiltIn, GoHomeMovesTheShownTab)
{
    EXPECT_FALSE(visualizer->goHome()) << "hidden";
    show();
    const Point3d home(Visualizer2D::kStartLongitude + 0.01, Visualizer2D::kStartLatitude + 0.02, 300);
    EXPECT_TRUE(visualizer->setHome(home, 1000.0f));
    settle();
    EXPECT_EQ(view2D()->home(), home);
    EXPECT_DOUBLE_EQ(mapCore()->position.Lat, home.y);
    EXPECT_DOUBLE_EQ(mapCore()->position.Lng, home.x);

    // 2D tab shown: the map goes back home; the 3D camera stays.
    mapCore()->SetPosition(internals::PointLatLng(10, 20));
    const qglviewer::Vec cameraBefore = view3D()->camera()->position();
    EXPECT_TRUE(visualizer->goHome());
    settle();
    EXPECT_DOUBLE_EQ(mapCore()->position.Lat, home.y);
    EXPECT_DOUBLE_EQ(mapCore()->position.Lng, home.x);
    EXPECT_EQ(view3D()->camera()->position(), cameraBefore);

    // 3D tab shown: the camera goes to the scene's home pose; the map stays.
    auto map = std::make_shared<FrameMap>(4);
    visualizer->setMap(map);
    visualizer->updateFrame(map->frame(3));
    showTab(1);
    ASSERT_TRUE(waitUntil([&] { return view3D()->scene().view().radius > 0.001; }));
    view3D()->camera()->setPosition(qglviewer::Vec(1000, 1000, 1000));
    // The user let go of the camera while turning it: it spins on.
    qglviewer::ManipulatedCameraFrame* frame = view3D()->camera()->frame();
    frame->setSpinningQuaternion(qglviewer::Quaternion(qglviewer::Vec(0, 0, 1), 0.05));
    frame->startSpinning(10);
    mapCore()->SetPosition(internals::PointLatLng(10, 20));
    EXPECT_TRUE(visualizer->goHome());
    settle();
    EXPECT_FALSE(frame->isSpinning()) << "home stops the spin";
    // Every frame of the scene is on screen.
    qglviewer::Camera& camera = *view3D()->camera();
    // Projections use the matrices of the last paint: bring them up to date.
    camera.computeProjectionMatrix();
    camera.computeModelViewMatrix();
    for (int i = 0; i < 4; ++i) {
        const qglviewer::Vec pixel = camera.projectedCoordinatesOf(qglviewer::Vec(10.0 * i, 5.0 * i, 1));
        EXPECT_TRUE(pixel.x >= 0 && pixel.x <= camera.screenWidth() && pixel.y >= 0 &&
                    pixel.y <= camera.screenHeight())
            << i << ": " << pixel.x << ", " << pixel.y;
    }
    EXPECT_DOUBLE_EQ(mapCore()->position.Lat, 10);

    visualizer->hide();
    EXPECT_FALSE(visualizer->goHome());
}

TEST_F(BuiltIn, CameraPoseLooksAlongTheEngineAxis)
{
    show();
    // A quarter turn about y: the engine camera looks along +z turned to +x.
    const double h = std::sqrt(0.5);
    const Tarnel::SE3 pose{Tarnel::SO3(0, h, 0, h), Point3d(3, -4, 5)};
    EXPECT_TRUE(qglmap->setCameraPose(pose));
    EXPECT_TRUE(qglmap->setSceneRadius(42.0f));
    EXPECT_TRUE(qglmap->setSceneCenter(Point3d(1, 2, 3)));
    settle();
    qglviewer::Camera* camera = view3D()->camera();
    EXPECT_EQ(camera->position(), qglviewer::Vec(3, -4, 5));
    // The viewer's camera looks along its -z, which is the engine's +z.
    const qglviewer::Vec looks = camera->viewDirection();
    EXPECT_NEAR(looks.x, 1, 1e-9);
    EXPECT_NEAR(looks.y, 0, 1e-9);
    EXPECT_NEAR(looks.z, 0, 1e-9);
    // Its y axis is up, the engine's is down.
    const qglviewer::Vec up = camera->upVector();
    EXPECT_NEAR(up.y, -1, 1e-9);
    EXPECT_FLOAT_EQ(camera->sceneRadius(), 42.0f);
    EXPECT_EQ(camera->sceneCenter(), qglviewer::Vec(1, 2, 3));
}

TEST_F(BuiltIn, EngineThreadsFeedItWhileItPaints)
{
    show();
    constexpr int kFrames = 2000;
    for (int id = 0; id < 50; ++id)
        visualizer->updateFrame(std::make_shared<TypedFrame>(id, "OrvaneFrame"));
    std::atomic<int> running{3};
    std::vector<std::thread> engine;
    engine.emplace_back([&] {
        for (int i = 0; i < kFrames; ++i)
            visualizer->updateFrame(std::make_shared<TypedFrame>(i % 50, i % 2 ? "CurrentFrame" : "EngineFrame"));
        --running;
    });
    engine.emplace_back([&] {
        for (int i = 0; i < kFrames / 10; ++i) {
            visualizer->setMap(std::make_shared<FrameMap>(1 + i % 7));
            visualizer->handle(std::make_shared<Mosaic>());
        }
        --running;
    });
    engine.emplace_back([&] {
        for (int i = 0; i < kFrames / 10; ++i) {
            visualizer->setHome(Point3d(Visualizer2D::kStartLongitude + i * 1e-5, Visualizer2D::kStartLatitude, 0), 1000);
            visualizer->goHome();
            Tarnel::Commands::Instance().Call(i % 2 ? "Visualizer SetMapType GoogleMap" : "Visualizer SetMapType GoogleSatellite");
        }
        --running;
    });
    while (running > 0) {
        view2D()->mapView()->viewport()->grab();
        QCoreApplication::processEvents();
    }
    for (std::thread& thread : engine)
        thread.join();
    visualizer->updateFrame(std::make_shared<TypedFrame>(7, "EngineFrame"));
    settle();
    SLAMFrameItemGroup* markers = view2D()->markers();
    EXPECT_EQ(markers->size(), 50u);
    EXPECT_EQ(markers->marker(7)->icon(), markers->icon(SLAMFrameItemGroup::Finished));
    EXPECT_EQ(mapCore()->mapType, 1);
    // Home shows the 50 frames: centred on them, wherever the home went.
    EXPECT_NEAR(mapCore()->position.Lng, Visualizer2D::kStartLongitude + 0.0001 * 49 / 2, 1e-9);
}

}  // namespace
