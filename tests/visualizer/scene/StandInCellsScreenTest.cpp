// The window of a picked ground point of a live stream, on a real X
// display: its cell shows the picture the stand-in engine kept of the frame
// that sees the point, and says so when the frame is older than what the
// engine keeps.

#include "sdk/KeptPictures.h"
#include "tests/sdk/EngineTestSupport.h"
#include "tests/support/gui/GuiTest.h"
#include "visualizer/scene3d/MapPointWidget.h"
#include "visualizer/widgets/ImageCellWidgets.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QScreen>

using namespace orvane::test;

namespace {

// Column 1, row 1 of the engine's 8 x 6 sampling grid: well inside the
// picture's top-left quarter, which is red.
constexpr int kTopLeftFeature = 9;

// The ground point that the frame sees at the feature.
SPtr<Tarnel::MapPoint> pointSeenBy(Tarnel::Map& map, std::uint64_t frameId, int feature)
{
    std::map<std::uint64_t, int> seen;
    if (!map.frame(frameId) || !map.frame(frameId)->observations(seen))
        return nullptr;
    for (const auto& [pointId, index] : seen)
        if (index == feature)
            return map.point(pointId);
    return nullptr;
}

GImageWidget* onlyCell(MapPointWidget& window)
{
    if (!window.layout() || window.layout()->count() != 1)
        return nullptr;
    return dynamic_cast<GImageWidget*>(window.layout()->itemAt(0)->widget());
}

TEST(StandInCells, APointOfALiveFrameShowsItsPictureOnScreen)
{
    guiApp();
    Tarnel::Config store;
    Collector collector;
    configureEngine(store);
    const SPtr<OrvaneSystem> engine = startEngine(store, collector);
    ASSERT_NE(engine, nullptr);
    // One more frame than the engine keeps pictures of; one at a time, as a
    // live engine that keeps up gets them. Each is over ground of its own
    // (some 110 m apart), so each samples ground points of its own.
    const std::uint64_t count = orvanesdk::kKeptFrames + 1;
    for (std::uint64_t id = 1; id <= count; ++id) {
        const SPtr<TestFrame> frame = liveFrame(id, 1024, 768);
        frame->fix->y += 0.001 * double(id);
        ASSERT_TRUE(engine->processFrame(frame));
        ASSERT_TRUE(collector.waitForCount(id * kResultsPerFrame));
    }
    const SPtr<Tarnel::Map> map = collector.all<Tarnel::Map>().back();

    const SPtr<Tarnel::MapPoint> point = pointSeenBy(*map, count, kTopLeftFeature);
    ASSERT_NE(point, nullptr);
    MapPointWidget window(map, point);
    // In the screen's bottom-right corner, away from where the windows of
    // other tests on the same display open.
    const QRect screen = window.screen()->geometry();
    window.move(screen.right() - 2 * window.width(), screen.bottom() - 2 * window.height());
    GImageWidget* cell = onlyCell(window);
    ASSERT_NE(cell, nullptr);
    int red = 0;
    const bool shown = waitUntil([&] {
        const QPoint at = cell->mapToGlobal(QPoint(0, 0));
        const QImage shot = cell->screen()->grabWindow(0, at.x(), at.y(), cell->width(), cell->height()).toImage();
        red = pixelsOf(shot, qRgb(255, 0, 0));
        return red > cell->width() * cell->height() / 2;
    });
    EXPECT_TRUE(shown) << red << " red pixels of " << cell->width() << " x " << cell->height()
                       << ": the picture's red quarter around the point";

    // The first frame's picture is no longer kept: its cell says so.
    const SPtr<Tarnel::MapPoint> old = pointSeenBy(*map, 1, kTopLeftFeature);
    ASSERT_NE(old, nullptr);
    MapPointWidget oldWindow(map, old);
    GImageWidget* oldCell = onlyCell(oldWindow);
    ASSERT_NE(oldCell, nullptr);
    EXPECT_TRUE(oldCell->pixmap.isNull());
    const QLabel* note = oldCell->findChild<QLabel*>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text().toStdString(), "Picture no longer kept");
}

}  // namespace
