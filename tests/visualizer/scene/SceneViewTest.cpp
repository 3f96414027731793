// The 3D view on a real GL context (Mesa under Xvfb): every layer switch and
// colour in the read-back picture, the buffer sizes, picking a point with
// Ctrl and a click, the home move, and calls from a worker thread while the
// GUI paints.

#include <GL/glew.h>

#include "framework/config/Config.h"
#include "framework/config/ConfigWithType.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/visualizer/scene/FakeScene.h"
#include "visualizer/scene3d/Visualizer3D.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>

using namespace orvane::test;

namespace {

const Point3d kBase{1000, 2000, 0};

void setColour(const char* name, Rgb8 colour)
{
    Tarnel::ConfigWithType<Rgb8>::Instance().Set(name, colour);
}

void setSwitch(const char* name, int value)
{
    Tarnel::Config::Instance().GetInt(name, 1) = value;
}

// A shown view and a way to wait for what the builder thread hands it.
class ViewRig {
    // The application object comes before the view.
    struct App {
        App() { guiApp(); }
    } app_;

public:
    ViewRig()
    {
        view.resize(480, 360);
        view.show();
        EXPECT_TRUE(waitUntil([this] { return view.isVisible(); }));
        QObject::connect(&view, &Visualizer3D::sceneApplied, [this] { ++applied; });
    }

    // Holds the map and runs one frame update, each waited for.
    void show(const SPtr<Tarnel::Map>& map)
    {
        int before = applied;
        view.setMap(map);
        ASSERT_TRUE(waitUntil([&] { return applied > before; }));
        before = applied;
        view.updateFrame();
        ASSERT_TRUE(waitUntil([&] { return applied > before; }));
    }

    // Straight down onto the plane z = 0 around the point.
    void lookDownAt(const Point3d& p, double height)
    {
        view.camera()->setOrientation(qglviewer::Quaternion());
        view.camera()->setPosition(qglviewer::Vec(p.x, p.y, height));
        view.setSceneCenter(qglviewer::Vec(p.x, p.y, 0));
        view.camera()->setSceneRadius(height);
    }

    QImage picture() { return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

    QPoint pixelOf(const Point3d& p)
    {
        const qglviewer::Vec s = view.camera()->projectedCoordinatesOf(qglviewer::Vec(p.x, p.y, p.z));
        return QPoint(int(std::lround(s.x)), int(std::lround(s.y)));
    }

    void ctrlClick(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(&view, &release);
    }

    Visualizer3D view;
    int applied = 0;
};

// Four frames on a square (10 units a side) at kBase, each with a GPS fix
// 3 units off, a diagonal connection, a current frame outside the map
// linked to one corner, and a 3 x 3 grid of points beside them; every layer
// has its own colour and nothing overlaps but at crossings.
struct LayerScene {
    SPtr<FakeMap> map = std::make_shared<FakeMap>();
    SPtr<FakeFrame> current;

    LayerScene()
    {
        const Point3d corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        std::uint64_t id = 0;
        for (const Point3d& c : corners) {
            auto frame = map->addFrame(++id, kBase + c, 20.0);
            frame->gps = kBase + c + Point3d(-3, -3, 0);
        }
        std::static_pointer_cast<FakeFrame>(map->frame(1))->connected = std::vector<std::uint64_t>{3};
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                map->addPoint(kBase + Point3d(14 + x, 4 + y, 0))->colour = Rgb8(40, 220, 120);
        current = std::make_shared<FakeFrame>(5, kBase + Point3d(20, 12, 0), 20.0);
        current->connected = std::vector<std::uint64_t>{3};
    }
};

struct Layer {
    const char* switchName;
    const char* colourName;
    Rgb8 colour;
};

const Layer kLayers[] = {
    {"SLAM.Trajectory", "MainWindow.TrajectoryColor", {255, 128, 0}},
    {"SLAM.GPSOffset", "MainWindow.GPSTrajectoryColor", {200, 0, 200}},
    {"SLAM.Connects", "MainWindow.ConnectionColor", {0, 128, 255}},
    {"SLAM.PointCloud", nullptr, {40, 220, 120}},
    {"SLAM.Frames", "MainWindow.FrameColor", {60, 60, 255}},
    {"SLAM.CurrentFrame", "MainWindow.CurrentFrameColor", {255, 40, 40}},
};

QRgb rgb(const Rgb8& c)
{
    return qRgb(c.x, c.y, c.z);
}

void showLayerScene(ViewRig& rig, LayerScene& scene)
{
    for (const Layer& layer : kLayers)
        if (layer.colourName)
            setColour(layer.colourName, layer.colour);
    Tarnel::Config::Instance().GetDouble("MainWindow.TrajectoryWidth", 2.5) = 4;
    Tarnel::Config::Instance().GetDouble("MainWindow.ConnectionWidth", 1) = 4;
    Tarnel::Config::Instance().GetDouble("MainWindow.PointCloudSize", 2.5) = 6;
    rig.show(scene.map);
    rig.view.setCurrentFrame(scene.current);
    rig.lookDownAt(kBase + Point3d(9, 5, 0), 40);
}

}  // namespace

TEST(SceneView, EveryLayerShowsInItsColourAndGoesWithItsSwitch)
{
    ViewRig rig;
    LayerScene scene;
    showLayerScene(rig, scene);

    const QImage all = rig.picture();
    for (const Layer& layer : kLayers)
        EXPECT_GE(pixelsOf(all, rgb(layer.colour)), 12) << layer.switchName << " drawn in its colour";

    for (const Layer& off : kLayers) {
        setSwitch(off.switchName, 0);
        const QImage without = rig.picture();
        for (const Layer& layer : kLayers) {
            const int count = pixelsOf(without, rgb(layer.colour));
            if (&layer == &off)
                EXPECT_EQ(count, 0) << off.switchName << " off";
            else
                EXPECT_GE(count, 12) << layer.switchName << " stays while " << off.switchName << " is off";
        }
        setSwitch(off.switchName, 1);
    }

    setSwitch("SLAM.All", 0);
    const QImage nothing = rig.picture();
    for (const Layer& layer : kLayers)
        EXPECT_EQ(pixelsOf(nothing, rgb(layer.colour)), 0) << layer.switchName << " with SLAM.All off";
    setSwitch("SLAM.All", 1);
}

TEST(SceneView, WidthsAndPointSizeComeFromTheStore)
{
    ViewRig rig;
    LayerScene scene;
    showLayerScene(rig, scene);
    struct Case {
        const char* name;
        Rgb8 colour;
    };
    for (const Case& c : {Case{"MainWindow.TrajectoryWidth", {255, 128, 0}}, Case{"MainWindow.PointCloudSize", {40, 220, 120}},
                          Case{"MainWindow.ConnectionWidth", {0, 128, 255}}}) {
        double& value = Tarnel::Config::Instance().GetDouble(c.name, 1);
        value = 1;
        const int thin = pixelsOf(rig.picture(), rgb(c.colour));
        value = 7;
        const int thick = pixelsOf(rig.picture(), rgb(c.colour));
        EXPECT_GT(thick, thin * 2) << c.name;
        EXPECT_GT(thin, 0) << c.name;
    }
}

TEST(SceneView, AViewMovedToAnotherWindowDrawsEverythingAgain)
{
    ViewRig rig;
    LayerScene scene;
    showLayerScene(rig, scene);
    rig.picture();
    QWidget window;
    window.resize(480, 360);
    rig.view.setParent(&window);
    window.show();
    rig.view.show();
    ASSERT_TRUE(waitUntil([&] { return rig.view.isVisible(); }));
    const QImage moved = rig.picture();
    for (const Layer& layer : kLayers)
        EXPECT_GE(pixelsOf(moved, rgb(layer.colour)), 12) << layer.switchName;
    rig.view.setParent(nullptr);
}

TEST(SceneView, BuffersHoldEveryArray)
{
    ViewRig rig;
    LayerScene scene;
    showLayerScene(rig, scene);
    rig.picture();
    rig.view.makeCurrent();
    const auto names = rig.view.scene().bufferNames();
    const GLint want[] = {4 * 12, 4 * 12, 2 * 12, 9 * 12, 9 * 3, 2 * 24};
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_NE(names[i], 0u) << "buffer " << i;
        glBindBuffer(GL_ARRAY_BUFFER, names[i]);
        GLint size = -1;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, want[i]) << "buffer " << i;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    rig.view.doneCurrent();
}

TEST(SceneView, CtrlClickOnAPointSelectsItAndOpensItsWindow)
{
    ViewRig rig;
    auto map = std::make_shared<FakeMap>();
    auto f1 = map->addFrame(1, kBase, 1.0);
    auto f2 = map->addFrame(2, kBase + Point3d(10, 0, 0), 1.0);
    map->addPoint(kBase + Point3d(2, 8, 0));
    auto target = map->addPoint(kBase + Point3d(6, 4, 0));
    target->seenBy = {{1, 0}, {2, 0}};
    Tarnel::Config::Instance().GetDouble("MainWindow.PointCloudSize", 2.5) = 9;
    rig.show(map);
    rig.lookDownAt(kBase + Point3d(5, 5, 0), 30);
    rig.picture();

    // Background: nothing selected, nothing opened.
    rig.ctrlClick(rig.pixelOf(kBase + Point3d(5, -4, 0)));
    EXPECT_EQ(rig.view.selection(), 0);
    EXPECT_EQ(rig.view.pointWindow(), nullptr);

    const Point3d at = kBase + Point3d(6, 4, 0);
    rig.ctrlClick(rig.pixelOf(at));
    EXPECT_EQ(rig.view.selection(), std::int64_t(Visualizer3D::kPointNameOffset + 1));
    ASSERT_NE(rig.view.pointWindow(), nullptr);
    EXPECT_TRUE(rig.view.pointWindow()->isVisible());
    ASSERT_NE(rig.view.pointWindow()->layout(), nullptr);
    EXPECT_EQ(rig.view.pointWindow()->layout()->count(), 2) << "one cell per observing frame";
    const qglviewer::Vec centre = rig.view.sceneCenter();
    EXPECT_NEAR(centre.x, at.x, 0.3);
    EXPECT_NEAR(centre.y, at.y, 0.3);
    EXPECT_NEAR(centre.z, at.z, 0.3);

    // The selection lines: green from the point to both frames.
    const QImage lines = rig.picture();
    EXPECT_GE(pixelsOf(lines, qRgb(0, 255, 0), 30), 8);

    // Without Ctrl the viewer handles the press; the selection stays.
    rig.ctrlClick(rig.pixelOf(at), Qt::NoModifier);
    EXPECT_EQ(rig.view.selection(), std::int64_t(Visualizer3D::kPointNameOffset + 1));

    // The next project takes the point's window with its map.
    const QPointer<QWidget> window = rig.view.pointWindow().get();
    rig.view.clearMap();
    EXPECT_EQ(rig.view.pointWindow(), nullptr);
    EXPECT_TRUE(window.isNull());
}

// At Home the user sees the survey as on the 2D map, whichever way the
// camera's picture is turned: the northern frame, the current one (red over
// its own blue), straight above the southern one (blue), and each frame as
// a camera frustum, not a dot. Read from the screen, after the event loop ran.
TEST(SceneView, HomeShowsNorthUpAndFramesAsCameras)
{
    std::vector<std::unique_ptr<ScopedValue<int>>> switches;
    for (const Layer& layer : kLayers) {
        const bool frames = std::string(layer.switchName) == "SLAM.Frames" ||
                            std::string(layer.switchName) == "SLAM.CurrentFrame";
        switches.push_back(std::make_unique<ScopedValue<int>>(
            Tarnel::Config::Instance().GetInt(layer.switchName, 1), frames ? 1 : 0));
    }
    const ScopedValue<int> all(Tarnel::Config::Instance().GetInt("SLAM.All", 1), 1);
    const Rgb8 blue{0, 0, 255};
    const Rgb8 red{255, 0, 0};
    setColour("MainWindow.FrameColor", blue);
    setColour("MainWindow.CurrentFrameColor", red);

    ViewRig rig;
    // Looking straight down, the top of the picture to the east, as on an
    // east-west flight line; the world is east-north-up.
    const double a = std::sqrt(0.5);
    const Tarnel::SO3 topEast{a, -a, 0, 0};
    auto map = std::make_shared<FakeMap>();
    map->addFrame(1, kBase, 1, topEast);
    map->addFrame(2, kBase + Point3d(0, 40, 0), 1, topEast);
    auto current = std::make_shared<FakeFrame>(2, kBase + Point3d(0, 40, 0), 1, topEast);
    current->connected = std::vector<std::uint64_t>{};
    rig.view.setMap(map);
    rig.view.setCurrentFrame(current);
    rig.show(map);

    const auto boxOf = [](const QImage& shot, const Rgb8& colour) {
        QRect box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y);
                if (std::abs(qRed(c) - colour.x) + std::abs(qGreen(c) - colour.y) + std::abs(qBlue(c) - colour.z) < 40)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    QRect frames;
    QRect north;
    ASSERT_TRUE(waitUntil([&] {
        const QPoint at = rig.view.mapToGlobal(QPoint(0, 0));
        const QImage shot = rig.view.screen()->grabWindow(0, at.x(), at.y(), rig.view.width(), rig.view.height()).toImage();
        frames = boxOf(shot, blue);
        north = boxOf(shot, red);
        return !frames.isEmpty() && !north.isEmpty();
    })) << "the current frame shows over its own frustum";
    EXPECT_LT(north.bottom(), frames.bottom() - 100) << "north is up";
    EXPECT_NEAR(north.center().x(), frames.center().x(), 3) << "straight up";
    EXPECT_GE(frames.width(), 6) << "a frame is drawn as a camera";
    EXPECT_GE(north.height(), 6) << "a frame is drawn as a camera";
}

TEST(SceneView, CtrlClickOnAFrameSelectsItAndLinksWhatItObserves)
{
    ViewRig rig;
    auto map = std::make_shared<FakeMap>();
    map->addPoint(kBase + Point3d(8, 6, 0));
    map->addPoint(kBase + Point3d(-6, 6, 0));
    map->addFrame(2, kBase, 20.0)->seen = {{0, 0}, {1, 0}, {5, 0}};  // no point 5
    map->addFrame(0, kBase + Point3d(12, -6, 0), 20.0)->seen = {{0, 0}};
    rig.show(map);
    rig.lookDownAt(kBase + Point3d(3, 2, 0), 40);
    const int before = pixelsOf(rig.picture(), qRgb(0, 255, 0), 30);
    EXPECT_EQ(before, 0);

    rig.ctrlClick(rig.pixelOf(kBase));
    EXPECT_EQ(rig.view.selection(), 2);
    EXPECT_EQ(rig.view.pointWindow(), nullptr) << "only points open a window";
    EXPECT_GE(pixelsOf(rig.picture(), qRgb(0, 255, 0), 30), 20) << "green lines to the observed points";

    // The frame with id 0 is hit, but 0 is no selection: no lines.
    rig.ctrlClick(rig.pixelOf(kBase + Point3d(12, -6, 0)));
    EXPECT_EQ(rig.view.selection(), 0);
    EXPECT_EQ(pixelsOf(rig.picture(), qRgb(0, 255, 0), 30), 0);
}

TEST(SceneView, TheCameraGoesHomeOncePerMap)
{
    ViewRig rig;
    auto first = std::make_shared<FakeMap>();
    first->addFrame(1, {0, 0, 0});
    first->addFrame(2, {30, 40, 0});
    rig.show(first);
    const SceneView home = rig.view.scene().view();
    EXPECT_NEAR(home.radius, 25, 1e-9);
    EXPECT_NEAR(rig.view.camera()->sceneRadius(), 250, 1e-6);
    // Above the ground, looking down, back until the scene's sphere fits
    // the narrower field of view; so both frames are on screen.
    qglviewer::Camera& camera = *rig.view.camera();
    // Projections use the matrices of the last paint: bring them up to date.
    camera.computeProjectionMatrix();
    camera.computeModelViewMatrix();
    const double halfAngle = 0.5 * std::min(camera.fieldOfView(), double(camera.horizontalFieldOfView()));
    EXPECT_NEAR(camera.position().z, 25 / std::sin(halfAngle), 1e-6);
    for (const qglviewer::Vec& frame : {qglviewer::Vec(0, 0, 0), qglviewer::Vec(30, 40, 0)}) {
        const qglviewer::Vec pixel = camera.projectedCoordinatesOf(frame);
        EXPECT_TRUE(pixel.x >= 0 && pixel.x <= camera.screenWidth() && pixel.y >= 0 &&
                    pixel.y <= camera.screenHeight())
            << pixel.x << ", " << pixel.y;
    }

    rig.view.camera()->setPosition(qglviewer::Vec(1, 2, 3));
    int before = rig.applied;
    rig.view.updateFrame();
    ASSERT_TRUE(waitUntil([&] { return rig.applied > before; }));
    EXPECT_NEAR(rig.view.camera()->position().x, 1, 1e-9) << "later frames leave the user's camera";

    // Nothing to enclose: the camera stays, the radius too.
    rig.show(std::make_shared<FakeMap>());
    EXPECT_NEAR(rig.view.camera()->position().x, 1, 1e-9);
    EXPECT_NEAR(rig.view.camera()->sceneRadius(), 250, 1e-6);

    auto second = std::make_shared<FakeMap>();
    second->addFrame(1, {100, 0, 0});
    second->addFrame(2, {100, 6, 8});
    rig.show(second);
    EXPECT_NEAR(rig.view.camera()->position().x, 100, 1e-6) << "a new map goes home again";
    EXPECT_NEAR(rig.view.camera()->sceneRadius(), 50, 1e-6);

    rig.view.camera()->setPosition(qglviewer::Vec(7, 7, 7));
    rig.view.goHome();
    EXPECT_NEAR(rig.view.camera()->position().x, 100, 1e-6);
}

TEST(SceneView, WorkerThreadCallsWhileTheGuiPaints)
{
    ViewRig rig;
    constexpr int kMaps = 150;
    std::vector<SPtr<FakeMap>> maps;
    for (int n = 1; n <= kMaps; ++n) {
        auto map = std::make_shared<FakeMap>();
        for (int i = 0; i < n; ++i) {
            auto frame = map->addFrame(std::uint64_t(i), {double(i), std::sin(i * 0.3) * 5, 0}, 5.0);
            frame->connected = std::vector<std::uint64_t>{std::uint64_t(i > 0 ? i - 1 : 0)};
        }
        for (int i = 0; i < 200; ++i)
            map->addPoint({i * 0.7, std::cos(i * 0.1) * 5, 1});
        maps.push_back(map);
    }

    // As an engine thread: maps, frames and current frames one after another.
    auto feed = [&rig, &maps] {
        for (const auto& map : maps) {
            rig.view.setMap(map);
            rig.view.updateFrame();
            rig.view.setCurrentFrame(map->frameOrder.back());
        }
    };
    std::atomic<bool> painting{false};
    std::atomic<bool> done{false};
    std::thread engine([&] {
        while (!painting)
            std::this_thread::yield();
        feed();
        done = true;
    });
    do {
        rig.picture();
        painting = true;
        QApplication::processEvents();
    } while (!done);
    engine.join();
    ASSERT_TRUE(waitUntil([&] { return rig.view.scene().arrays().trajectory.size() == size_t(kMaps); }));
    EXPECT_EQ(rig.view.map(), maps.back());

    // With the GUI thread busy elsewhere, the calls still return at once:
    // nothing waits for it.
    auto again = std::async(std::launch::async, feed);
    EXPECT_EQ(again.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return rig.view.scene().currentPose().translation.x == double(kMaps - 1);
    }));
    const QImage last = rig.picture();
    EXPECT_FALSE(last.isNull());
}

TEST(SceneView, EscapeDoesNotCloseTheWindowAndNothingIsSaved)
{
    guiApp();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(tempDir())));
    QWidget window;
    auto* view = new Visualizer3D(&window);
    window.resize(300, 200);
    view->resize(300, 200);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    view->setFocus();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &released);
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    view->close();
    delete view;
    EXPECT_TRUE(QDir().entryList({"*.xml"}, QDir::Files | QDir::Hidden).isEmpty()) << "no state file";
}

TEST(SceneView, Screenshot)
{
    // Every layer on and the trajectory yellow, as in a fresh program, also
    // after other cases of this program changed them.
    setSwitch("SLAM.All", 1);
    for (const Layer& layer : kLayers)
        setSwitch(layer.switchName, 1);
    setColour("MainWindow.TrajectoryColor", {255, 255, 0});
    ViewRig rig;
    auto map = std::make_shared<FakeMap>();
    const Tarnel::SO3 down{1, 0, 0, 0};  // looking down, engine convention
    SPtr<FakeFrame> last;
    for (int i = 0; i < 40; ++i) {
        const double a = i * 0.15;
        last = map->addFrame(std::uint64_t(i), kBase + Point3d(20 * std::cos(a), 20 * std::sin(a), 30 + i * 0.2), 20, down);
        last->gps = kBase + Point3d(20 * std::cos(a) + 1.5, 20 * std::sin(a) - 1, 30);
        if (i >= 3)
            last->connected = std::vector<std::uint64_t>{std::uint64_t(i - 3)};
    }
    for (int i = 0; i < 4000; ++i) {
        const double x = (i % 80) - 40.0;
        const double y = (i / 80) - 25.0;
        auto point = map->addPoint(kBase + Point3d(x, y, 2 * std::sin(x * 0.2) * std::cos(y * 0.2)));
        point->colour = Rgb8(80 + (i % 80) * 2, 150, 255 - (i / 80) * 3);
    }
    rig.view.setMap(map);
    rig.view.setCurrentFrame(last);
    rig.show(map);
    auto save = [&rig](const char* name) {
        const QImage shot = rig.picture();
        QDir().mkpath(ORVANE_SCREENSHOT_DIR);
        const QString file = QString(ORVANE_SCREENSHOT_DIR) + "/" + name;
        EXPECT_TRUE(shot.save(file));
        std::printf("Screenshot of the 3D view: %s\n", file.toLocal8Bit().constData());
    };
    // The scene is built off the GUI thread: wait for what the picture shows.
    const auto showsTrajectory = [&rig] { return pixelsOf(rig.picture(), qRgb(255, 255, 0)) > 20; };
    EXPECT_TRUE(waitUntil(showsTrajectory)) << "the trajectory";
    save("scene3d-home.png");
    // Then the whole scene, a little from the side.
    rig.view.camera()->setOrientation(qglviewer::Quaternion(qglviewer::Vec(1, 0, 0), 0.6));
    rig.view.camera()->fitSphere(qglviewer::Vec(kBase.x, kBase.y, 10), 45);
    EXPECT_TRUE(waitUntil(showsTrajectory));
    save("scene3d-whole.png");
}
