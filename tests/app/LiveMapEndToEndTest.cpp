// The live road end to end, as a surveyor walks it: the frame sender
// streams the photos of a generated survey, a live project is opened in the
// real window with the built-in visualizer and the engine stand-in over a
// base map that has finished loading, started and left alone. The mosaic
// and the markers must grow on screen by themselves; a project opened next
// starts on an empty map, 3D scene and frame panel.

#include "app/InfomationViewer.h"
#include "framework/config/Config.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/project/OrvaneProject.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/app/support/ProjectFixtures.h"
#include "tests/project/network/LoopbackPeer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/visualizer/Map2DFixture.h"
#include "visualizer/VisualizerQGLMap.h"
#include "visualizer/map2d/SLAMFrameItem.h"
#include "visualizer/map2d/SLAMFrameItemGroup.h"
#include "visualizer/map2d/TileLayerItem.h"
#include "visualizer/scene3d/Visualizer3D.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace orvane::test;

namespace {

constexpr double kLat = 34.25;
constexpr double kLng = 108.92;
constexpr int kPhotos = 16;

// The pixels where the screen differs from what the view would draw now.
int staleOnScreen(QWidget* viewport)
{
    const QImage shown = onScreen(viewport);
    const QImage drawn = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != drawn.size())
        return shown.width() * shown.height();
    int stale = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            stale += shown.pixel(x, y) != drawn.pixel(x, y);
    return stale;
}

// The share of the screen's pixels that show something over the base map.
double coveredShare(QWidget* viewport)
{
    const QImage shown = onScreen(viewport);
    long covered = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            covered += shown.pixel(x, y) != kBaseMapColour;
    return double(covered) / double(shown.width() * shown.height());
}

int markersWith(SLAMFrameItemGroup& markers, SLAMFrameItemGroup::Status status)
{
    int count = 0;
    for (std::uint64_t id = 0; id < 1000; ++id)
        if (SLAMFrameItem* marker = markers.marker(id))
            count += marker->icon().cacheKey() == markers.icon(status).cacheKey();
    return count;
}

}  // namespace

TEST(LiveMapEndToEnd, AStreamLeftAloneGrowsOnTheMapAndTheNextProjectStartsClean)
{
    const std::string survey = tempDir() + "/survey";
    const CommandResult generated = runCommand(std::string(SAMPLESURVEY_PROGRAM) + " --out '" + survey +
                                               "/images' --count " + std::to_string(kPhotos) +
                                               " --size 640x480 --height 60 --lat " + std::to_string(kLat) +
                                               " --lon " + std::to_string(kLng) + " 2>&1");
    ASSERT_EQ(generated.exitCode, 0) << generated.output;
    const int port = startFrameSender(FRAMESENDER_PROGRAM, "--fps 8 --folder '" + survey + "/images'");
    ASSERT_NE(port, 0);
    const std::string live = makeLiveProject(tempDir() + "/live", "flight", unsigned(port));

    guiApp();
    WindowSetup setup;
    setup.visualizer = "qglmap";
    WindowHarness harness(setup);
    MainWindow& window = harness.window();
    MainWindowData& data = harness.data();
    auto* visualizer = dynamic_cast<VisualizerQGLMap*>(data.visualizer.get());
    ASSERT_NE(visualizer, nullptr);
    Visualizer2D& map2d = *visualizer->view2D();
    // The base map comes from a filled tile cache, around the survey.
    useTileCacheOnly();
    fillBaseMapCache(map2d, 12, internals::PointLatLng(kLat, kLng));
    Tarnel::Config::Instance().GetInt("MainWindow.FrameStatus", 2) = 2;
    window.resize(1280, 960);
    window.show();
    QWidget* viewport = map2d.mapView()->viewport();
    ASSERT_TRUE(waitUntil([&] { return viewport->isVisible(); }));
    // What covers the base map before any project: the compass.
    ASSERT_TRUE(waitForBaseMap(map2d));
    ASSERT_TRUE(waitUntil([&] { return staleOnScreen(viewport) == 0; }));
    const double compass = coveredShare(viewport);

    // Open, start, hands off.
    ASSERT_TRUE(window.slotOpen(QString::fromStdString(live)));
    ASSERT_TRUE(window.slotStart());
    SLAMFrameItemGroup& markers = *map2d.markers();
    // Every frame the run took is marked; one that a later frame pushed out
    // before the run took its first is counted as skipped instead.
    const auto taken = [&] {
        const LiveStatus live = data.project->dataset()->liveStatus();
        return live.received == std::uint64_t(kPhotos) && live.framesWaiting == 0 ? live.received - live.skipped : 0;
    };
    EXPECT_TRUE(waitUntil([&] { return taken() > 0 && markers.size() == taken(); }, 60000))
        << markers.size() << " markers\n" << harness.terminalText().toStdString();
    EXPECT_TRUE(waitUntil([&] { return markersWith(markers, SLAMFrameItemGroup::Finished) > kPhotos / 2; }, 60000))
        << "markers of mapped frames\n" << harness.terminalText().toStdString();
    ASSERT_NE(map2d.tileLayer()->tileSource(), nullptr);
    EXPECT_TRUE(waitForBaseMap(map2d));
    // Once the engine has mapped what came, the screen shows all of it.
    int stale = -1;
    EXPECT_TRUE(waitUntil([&] { return (stale = staleOnScreen(viewport)) == 0; }, 60000))
        << stale << " pixels on screen are not what the map draws";
    EXPECT_GT(coveredShare(viewport), compass + 0.02) << "the mosaic on screen";

    QApplication::processEvents();
    QDir().mkpath(ORVANE_SCREENSHOT_DIR);
    const QString shot = QString(ORVANE_SCREENSHOT_DIR) + "/end-to-end-live.png";
    EXPECT_TRUE(onScreen(&window).save(shot));
    std::printf("Screenshot of the window after the live run: %s\n", shot.toLocal8Bit().constData());

    // The next project starts clean: no mosaic and no markers on screen, an
    // empty 3D scene, an empty frame panel.
    ASSERT_TRUE(window.slotOpen(QString::fromStdString(makeLiveProject(tempDir() + "/next", "next"))));
    EXPECT_TRUE(waitUntil([&] { return coveredShare(viewport) <= compass; }))
        << "the last project's mosaic is still on screen";
    EXPECT_EQ(markers.size(), 0u);
    EXPECT_TRUE(waitUntil([&] { return visualizer->view3D()->scene().arrays().trajectory.empty(); }));
    EXPECT_EQ(data.frameVisualizer->infoViewer->rowCount(), 0);
}
