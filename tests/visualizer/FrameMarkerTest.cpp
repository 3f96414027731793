// Frame markers on the 2D tab: which frames make markers and which icon
// they show, the thumbnail while a marker has the focus, the desktop opener
// on a double-click, the tool tip, the layer switch, and markers without a
// position.

#include "tests/support/gui/UrlCatcher.h"
#include "tests/visualizer/Map2DFixture.h"
#include "visualizer/map2d/MarkerIconLayer.h"
#include "visualizer/map2d/SLAMFrameItem.h"
#include "visualizer/map2d/SLAMFrameItemGroup.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>

#include <cstdlib>
#include <optional>

using namespace orvane::test;

namespace {

// A frame whose type, position and image path are fixed at construction. Leaving out the position
// or the path gives the frames that the tests for missing data need.
class TestFrame : public Tarnel::MapFrame {
public:
    TestFrame(std::uint64_t id, std::string type, std::optional<Point3d> lonLatAlt = std::nullopt,
              std::string path = std::string())
        : MapFrame(id, 0), type_(std::move(type)), lonLatAlt_(lonLatAlt), path_(std::move(path))
    {
    }
    std::string type() override { return type_; }
    void call(const std::string& command, void* argument) override
    {
        // The caller passes a std::string of its own to be filled. Other commands leave the
        // argument untouched.
        if (command == "GetImagePath")
            *static_cast<std::string*>(argument) = path_;
    }
    bool lonLatAlt(Point3d& out, int /*idx*/) override
    {
        // Without a position, out keeps its old value, so the return value has to be checked
        // before out is used.
        if (lonLatAlt_)
            out = *lonLatAlt_;
        return lonLatAlt_.has_value();
    }

private:
    std::string type_;
    std::optional<Point3d> lonLatAlt_;
    std::string path_;
};

const QColor kPhotoColour(Qt::darkCyan);

// JPEG coding moves colours a little.
bool nearPhotoColour(QRgb pixel)
{
    // Dark cyan is (0, 128, 128), so red may be 0 to 8 and green and blue 120 to 136.
    return std::abs(qRed(pixel) - kPhotoColour.red()) <= 8 && std::abs(qGreen(pixel) - kPhotoColour.green()) <= 8 &&
           std::abs(qBlue(pixel) - kPhotoColour.blue()) <= 8;
}

// x is the longitude and y the latitude. The small offset keeps the point close to where the map
// starts, so that its marker can be seen in a rendered picture.
const Point3d kNearStart{Visualizer2D::kStartLongitude + 0.0005, Visualizer2D::kStartLatitude - 0.0003, 400};

SPtr<Tarnel::MapFrame> frame(std::uint64_t id, const char* type, std::string path = std::string())
{
    // Each call makes a new object, even for an id used before, so a marker can be found again by
    // id only and not by the frame's address.
    return std::make_shared<TestFrame>(id, type, kNearStart, std::move(path));
}

// Each test calls start() before it touches the markers, the map or the scene.
class FrameMarkers : public Map2DFixture {
protected:
    SLAMFrameItemGroup* markers() const { return view->markers(); }

    // A photograph of the given size in the test's home folder.
    std::string photo(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(kPhotoColour);
        // The size is part of the name, so photographs of different sizes in one test do not
        // overwrite each other. The name also has a space in it, which the path has to survive on
        // its way to the tool tip and the opened URL.
        const QString path = QDir::homePath() + QString("/photo %1x%2.jpg").arg(width).arg(height);
        EXPECT_TRUE(picture.save(path, "JPEG"));
        return path.toLocal8Bit().toStdString();
    }

    void activateScene()
    {
        // Qt reports no item as focused while its scene is inactive. Sending the event activates
        // the scene without depending on the desktop to activate a real window.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(scene(), &activate);
    }

    void doubleClick(SLAMFrameItem* marker)
    {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
        event.setButton(Qt::LeftButton);
        event.setButtons(Qt::LeftButton);
        event.setScenePos(marker->scenePos());
        event.setPos(QPointF(0, 0));
        // The event goes straight to the marker, so no hit test takes part and the marker need not
        // be the topmost item at that place.
        scene()->sendEvent(marker, &event);
    }
};

TEST_F(FrameMarkers, IconsFollowTheFrameTypes)
{
    start();
    for (auto status : {SLAMFrameItemGroup::Ready, SLAMFrameItemGroup::Start, SLAMFrameItemGroup::Finished})
        ASSERT_FALSE(markers()->icon(status).isNull()) << status;
    // The program's own status drawings, read independently.
    EXPECT_EQ(markers()->icon(SLAMFrameItemGroup::Ready), QImage(":/markers/images/ready.png"));
    EXPECT_EQ(markers()->icon(SLAMFrameItemGroup::Start), QImage(":/markers/images/start.png"));
    EXPECT_EQ(markers()->icon(SLAMFrameItemGroup::Finished), QImage(":/markers/images/finished.png"));

    view->updateFrame(frame(7, "OrvaneFrame"));
    view->updateFrame(frame(6, "OrvaneFrame"));
    SLAMFrameItem* marker = markers()->marker(7);
    SLAMFrameItem* next = markers()->marker(6);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(next, nullptr);
    using S = SLAMFrameItemGroup::Status;
    // The engine reports each frame as its current one and as kept, in
    // either order; one frame is current ("start") until the next one is.
    const struct {
        std::uint64_t id;
        const char* type;
        // The icons both markers must show after the step, so that a report about one frame is
        // also checked for its effect on the other.
        S seven;
        S six;
    } steps[] = {{7, "CurrentFrame", S::Start, S::Ready},  {7, "KeyFrame", S::Start, S::Ready},
                 {6, "KeyFrame", S::Start, S::Finished},   {6, "CurrentFrame", S::Finished, S::Start},
                 {7, "InvalidFrame", S::Finished, S::Start}, {6, "OrvaneFrame", S::Finished, S::Ready},
                 {6, "EngineFrame", S::Finished, S::Finished}};
    EXPECT_EQ(marker->icon(), markers()->icon(SLAMFrameItemGroup::Ready));
    // The steps build on each other. Frame 7 is current and then also kept, yet shows Start until
    // frame 6 becomes current in the fourth step; then it falls back to Finished, not Ready. Frame
    // 6 goes the other way, from Finished to Start. The InvalidFrame report changes neither icon,
    // a repeated OrvaneFrame puts frame 6 back to Ready, and EngineFrame finishes it as KeyFrame
    // does.
    for (const auto& step : steps) {
        view->updateFrame(frame(step.id, step.type));
        EXPECT_EQ(markers()->marker(7), marker) << "a second frame of the id makes no second marker";
        EXPECT_EQ(marker->icon(), markers()->icon(step.seven)) << step.id << " " << step.type;
        EXPECT_EQ(next->icon(), markers()->icon(step.six)) << step.id << " " << step.type;
    }

    // Only project frames make markers.
    view->updateFrame(frame(8, "CurrentFrame"));
    view->updateFrame(frame(9, "EngineFrame"));
    EXPECT_EQ(markers()->marker(8), nullptr);
    EXPECT_EQ(markers()->marker(9), nullptr);
    EXPECT_EQ(markers()->size(), 2u);
}

TEST_F(FrameMarkers, SitAtTheirPositionAndFollowTheMap)
{
    start();
    // Taken before the marker exists, as the baseline for the pixel comparison below.
    const QImage before = render();
    view->updateFrame(frame(1, "OrvaneFrame"));
    SLAMFrameItem* marker = markers()->marker(1);
    // Computed anew at each use, because the local position of a fixed coordinate changes when the
    // map moves or zooms. PointLatLng takes the latitude first, hence y before x.
    const auto expectedPos = [&] {
        const core::Point p = map()->LatLngToLocal(internals::PointLatLng(kNearStart.y, kNearStart.x));
        return QPointF(p.X, p.Y);
    };
    EXPECT_EQ(marker->pos(), expectedPos());
    EXPECT_EQ(marker->parentItem(), map());

    // The icon is drawn into the 8 x 8 box around the point and nowhere else.
    const QImage shown = render();
    const QPoint centre = pixelOf(marker->pos());
    int changedInside = 0;
    for (int dy = -8; dy < 8; ++dy)
        for (int dx = -8; dx < 8; ++dx) {
            const QPoint at = centre + QPoint(dx, dy);
            // The half-open range -4 to 3 makes 8 pixels each way, while the loops cover 16 x 16
            // to catch drawing that spills over.
            const bool inside = dx >= -4 && dx < 4 && dy >= -4 && dy < 4;
            if (inside)
                changedInside += shown.pixel(at) != before.pixel(at);
            else
                EXPECT_EQ(shown.pixel(at), before.pixel(at)) << dx << "," << dy;
        }
    // More than a quarter of the box's 64 pixels must differ, which leaves room for pixels that
    // the icon does not change.
    EXPECT_GT(changedInside, 16);

    core()->SetPosition(internals::PointLatLng(kNearStart.y + 0.001, kNearStart.x - 0.002));
    // The marker may follow the map only after events have run, so the position is polled rather
    // than compared once.
    EXPECT_TRUE(waitUntil([&] { return marker->pos() == expectedPos(); }));
    map()->SetZoom(17);
    EXPECT_TRUE(waitUntil([&] { return marker->pos() == expectedPos(); }));
}

// However many markers came before, a new one costs the map's repaint one
// icon: the others stay drawn where they are.
TEST_F(FrameMarkers, ANewMarkerDrawsOnlyItsOwnIcon)
{
    for (const int before : {3, 300}) {
        SCOPED_TRACE(before);
        start();
        for (int i = 0; i < before; ++i) {
            // Rows of 40 markers going south: the last of 300, i = 299, is in column 19 of row 7,
            // at +0.00019 longitude and -0.00007 latitude.
            const Point3d at{kNearStart.x + 0.00001 * (i % 40), kNearStart.y - 0.00001 * (i / 40), 400};
            view->updateFrame(std::make_shared<TestFrame>(std::uint64_t(i + 1), "OrvaneFrame", at));
        }
        const QImage earlier = render();
        // The counter is cumulative. It is read after a render has drawn the earlier markers, so
        // that the difference below covers the new marker alone.
        const std::size_t drawn = markers()->iconLayer().iconsDrawn();
        // Among the others, where the view that follows them stays.
        const Point3d next{kNearStart.x + 0.000005, kNearStart.y + 0.0001, 400};
        // The new point is north of the first row and half a step off its columns, so its icon
        // does not coincide with an earlier one.
        view->updateFrame(std::make_shared<TestFrame>(std::uint64_t(before + 1), "OrvaneFrame", next));
        const QImage shown = render();
        EXPECT_EQ(markers()->iconLayer().iconsDrawn() - drawn, 1u);
        // And it is on screen with the others.
        const QPoint centre = pixelOf(markers()->marker(std::uint64_t(before + 1))->pos());
        int changed = 0;
        for (int dy = -4; dy < 4; ++dy)
            for (int dx = -4; dx < 4; ++dx)
                changed += shown.pixel(centre + QPoint(dx, dy)) != earlier.pixel(centre + QPoint(dx, dy));
        EXPECT_GT(changed, 16);
    }
}

TEST_F(FrameMarkers, WithoutPositionNothingIsPaintedOrClicked)
{
    start();
    view->updateFrame(std::make_shared<TestFrame>(3, "OrvaneFrame"));
    SLAMFrameItem* marker = markers()->marker(3);
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->isVisible());
    // A zoom places the markers anew, which must not bring one without a position into view.
    map()->SetZoom(17);
    EXPECT_FALSE(marker->isVisible());
    // Shows that the scene has items at all, so that the missing hit below means something.
    EXPECT_FALSE(scene()->items().isEmpty());
    EXPECT_FALSE(scene()->items(marker->scenePos()).contains(marker));
}

TEST_F(FrameMarkers, SwitchedOffTheyDrawNothingButTakeClicks)
{
    start();
    const QImage before = render();
    view->updateFrame(frame(1, "OrvaneFrame"));
    // GetInt returns a reference to the stored value, so the assignment changes the setting in
    // place, with no call on the view.
    Tarnel::Config::Instance().GetInt("MainWindow.FrameStatus", 0) = 0;
    EXPECT_EQ(render(), before);
    SLAMFrameItem* marker = markers()->marker(1);
    // The offset (3, 3) is off the centre but inside the 8 x 8 box, so the box takes the click
    // even when no icon is drawn.
    EXPECT_TRUE(scene()->items(marker->scenePos() + QPointF(3, 3)).contains(marker));
    // The store is shared by the whole process, so the markers are switched on again here for the
    // tests that follow.
    Tarnel::Config::Instance().GetInt("MainWindow.FrameStatus", 0) = 2;
    EXPECT_NE(render(), before);
}

TEST_F(FrameMarkers, FocusShowsTheThumbnailAboveThePoint)
{
    start();
    view->updateFrame(frame(1, "OrvaneFrame", photo(400, 300)));
    // Both photographs are 4:3 and both frames have the same position, so the two thumbnails must
    // come out alike although one source is ten times larger each way.
    view->updateFrame(frame(2, "OrvaneFrame", photo(4000, 3000)));
    SLAMFrameItem* small = markers()->marker(1);
    SLAMFrameItem* large = markers()->marker(2);
    activateScene();

    scene()->setFocusItem(large);
    // The thumbnail is not expected at once after the focus change, so the test waits for it
    // before it looks at sizes and pixels.
    ASSERT_TRUE(waitUntil([&] { return !large->thumbnail().isNull(); }));
    // 4000 / 128 is 31.25, and 3000 / 31.25 gives the height 96.
    EXPECT_EQ(large->thumbnail().size(), QSize(128, 96));
    // The bounds must hold both the thumbnail, centred over the point and ending at it, and the
    // icon box, or a repaint could leave parts of either behind.
    EXPECT_TRUE(large->boundingRect().contains(QRectF(-64, -96, 128, 96)));
    EXPECT_TRUE(large->boundingRect().contains(QRectF(-4, -4, 8, 8)));
    // The thumbnail's bottom row sits just above the point.
    const QImage shown = render();
    const QPoint point = pixelOf(large->pos());
    // The first two samples lie near the thumbnail's lower left and upper right corners, clear of
    // the icon; the third is below the point, where no photograph may show.
    EXPECT_TRUE(nearPhotoColour(shown.pixel(point + QPoint(-60, -5))));
    EXPECT_TRUE(nearPhotoColour(shown.pixel(point + QPoint(60, -90))));
    EXPECT_FALSE(nearPhotoColour(shown.pixel(point + QPoint(0, 6))));

    scene()->setFocusItem(small);
    ASSERT_TRUE(waitUntil([&] { return !small->thumbnail().isNull(); }));
    // Losing the focus drops the thumbnail and shrinks the bounds to the icon box again, so at
    // most the focused marker carries a picture.
    EXPECT_TRUE(large->thumbnail().isNull());
    EXPECT_EQ(large->boundingRect(), QRectF(-4, -4, 8, 8));
    EXPECT_EQ(small->thumbnail().size(), QSize(128, 96));
}

TEST_F(FrameMarkers, DoubleClickOpensThePhotograph)
{
    start();
    // Created before the double-click, so that the URL is recorded from the first request on.
    UrlCatcher opener;
    const std::string path = photo(40, 30);
    view->updateFrame(frame(1, "OrvaneFrame", path));
    SLAMFrameItem* marker = markers()->marker(1);
    // The frame hands over its path in the local 8-bit encoding, so tool tip and URL are both
    // compared after decoding it that way.
    EXPECT_EQ(marker->toolTip(), QString::fromLocal8Bit(path.c_str()));
    doubleClick(marker);
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened()[0], QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
}

TEST_F(FrameMarkers, WithoutImagePathNoToolTipThumbnailOrOpening)
{
    start();
    UrlCatcher opener;
    // A live frame: its picture came with it and has no file.
    const SPtr<Tarnel::MapFrame> live = frame(1, "OrvaneFrame");
    view->updateFrame(live);
    SLAMFrameItem* marker = markers()->marker(1);
    EXPECT_EQ(live.use_count(), 1) << "the marker does not hold the frame and its picture";
    EXPECT_TRUE(marker->isVisible()) << "it keeps the frame's place";
    EXPECT_TRUE(marker->toolTip().isEmpty());
    activateScene();
    scene()->setFocusItem(marker);
    // Confirms that the focus arrived; otherwise the missing thumbnail could simply mean that the
    // marker was never focused.
    EXPECT_TRUE(marker->hasFocus());
    EXPECT_TRUE(marker->thumbnail().isNull());
    doubleClick(marker);
    EXPECT_TRUE(opener.opened().empty());
}

TEST_F(FrameMarkers, ClearRemovesEveryMarkerAtOnce)
{
    start();
    for (std::uint64_t id = 1; id <= 20; ++id)
        view->updateFrame(frame(id, "OrvaneFrame"));
    EXPECT_EQ(markers()->size(), 20u);
    // The scene also holds items that are not markers, so the count is compared as a difference of
    // 20 rather than with zero.
    const int items = scene()->items().size();
    view->clear();
    EXPECT_EQ(markers()->size(), 0u);
    EXPECT_EQ(scene()->items().size(), items - 20);
    // A status report for a cleared id must not bring its marker back; that takes a new project
    // frame.
    view->updateFrame(frame(1, "CurrentFrame"));
    EXPECT_EQ(markers()->size(), 0u);
}

}  // namespace
