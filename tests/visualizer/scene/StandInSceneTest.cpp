// The 3D tab's answers from the stand-in engine's own map: its GPS track
// lies along its trajectory, and the window of a picked ground point shows
// the photo it was taken from, marked where the point is seen.

#include "tests/sdk/EngineTestSupport.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "visualizer/scene3d/MapPointWidget.h"
#include "visualizer/scene3d/MapVisualizer.h"
#include "visualizer/widgets/ImageCellWidgets.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLayout>

using namespace orvane::test;

namespace {

constexpr double kLat = 34.2;
constexpr double kLng = 108.9;

// Two photos on file, 20 m apart, mapped by the stand-in engine.
class StandInScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        configureEngine(store);
        engine = startEngine(store, collector);
        ASSERT_NE(engine, nullptr);
        for (std::uint64_t id = 1; id <= 2; ++id) {
            auto frame = nadirFrame(id, kLat + 0.00018 * double(id - 1), kLng, 50);
            frame->path = tempDir() + "/photo" + std::to_string(id) + ".png";
            const Tarnel::GImage picture = frame->image(0, 0);
            const QImage file(picture.data, picture.cols, picture.rows, picture.cols * 4, QImage::Format_ARGB32);
            ASSERT_TRUE(file.save(QString::fromStdString(frame->path)));
            engine->processFrame(frame);
        }
        ASSERT_TRUE(collector.waitForCount(2 * kResultsPerFrame));
        map = collector.all<Tarnel::Map>().back();
    }

    Tarnel::Config store;
    Collector collector;
    SPtr<OrvaneSystem> engine;
    SPtr<Tarnel::Map> map;
};

TEST_F(StandInScene, TheGpsTrackLiesAlongTheTrajectory)
{
    MapVisualizer scene;
    scene.update(map);
    const SceneArrays arrays = scene.arrays();
    ASSERT_EQ(arrays.trajectory.size(), 2u);
    ASSERT_EQ(arrays.gpsTrack.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(arrays.gpsTrack[i].x, arrays.trajectory[i].x, 1e-3) << i;
        EXPECT_NEAR(arrays.gpsTrack[i].y, arrays.trajectory[i].y, 1e-3) << i;
        EXPECT_NEAR(arrays.gpsTrack[i].z, arrays.trajectory[i].z, 1e-3) << i;
    }
    EXPECT_NEAR(arrays.trajectory[1].y, 20, 0.1) << "metres north of the first photo";
}

TEST_F(StandInScene, APickedPointShowsThePhotoMarkedWhereItIsSeen)
{
    std::vector<SPtr<Tarnel::MapPoint>> points;
    ASSERT_TRUE(map->points(points));
    ASSERT_FALSE(points.empty());
    const SPtr<Tarnel::MapPoint> point = points.back();
    std::map<std::uint64_t, int> observers;
    ASSERT_TRUE(point->observations(observers));
    ASSERT_EQ(observers.size(), 1u);
    Point2d seen;
    ASSERT_TRUE(map->frame(observers.begin()->first)->featurePixel(observers.begin()->second, seen));

    MapPointWidget window(map, point);
    EXPECT_TRUE(window.isVisible());
    ASSERT_NE(window.layout(), nullptr);
    ASSERT_EQ(window.layout()->count(), 1);
    auto* cell = dynamic_cast<GImageWidget*>(window.layout()->itemAt(0)->widget());
    ASSERT_NE(cell, nullptr);
    const QImage shown = cell->pixmap.toImage();
    ASSERT_EQ(shown.size(), QSize(64, 48)) << "the photo at its own size";
    // The green cross on the observation; the reprojection falls on it, so
    // no red line leads away.
    EXPECT_EQ(shown.pixel(int(seen.x), int(seen.y)), 0xFF00FF00u);
    std::string path;
    map->frame(observers.begin()->first)->call("GetImagePath", &path);
    const QImage photo = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
    int redLine = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            redLine += shown.pixel(x, y) == 0xFFFF0000u && photo.pixel(x, y) != 0xFFFF0000u;
    EXPECT_EQ(redLine, 0);
}

}  // namespace
