// Home in the 2D tab: the view shows every frame at the largest zoom that
// fits them, follows the frames that come later, and stays where the user
// puts it until Home is asked again.

#include "map/internals/PointLatLng.h"
#include "tests/support/WebMercator.h"
#include "tests/visualizer/Map2DFixture.h"

#include <QApplication>
#include <QWheelEvent>

#include <cmath>
#include <vector>

using namespace orvane::test;

namespace {

class PlacedFrame : public Tarnel::MapFrame {
public:
    PlacedFrame(std::uint64_t id, const Point3d& lonLatAlt) : MapFrame(id, 0), lonLatAlt_(lonLatAlt) {}
    std::string type() override { return "OrvaneFrame"; }
    bool lonLatAlt(Point3d& out, int /*idx*/) override
    {
        out = lonLatAlt_;
        return true;
    }

private:
    Point3d lonLatAlt_;
};

// A lawnmower survey: rows of frames, west to east, rows stepping north.
std::vector<SPtr<Tarnel::MapFrame>> survey(std::uint64_t firstId, double west, double south, int rows, int columns,
                                           double step)
{
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            frames.push_back(std::make_shared<PlacedFrame>(firstId + frames.size(),
                                                           Point3d(west + c * step, south + r * step, 100)));
    return frames;
}

class Home : public Map2DFixture {
protected:
    bool onScreen(const std::vector<SPtr<Tarnel::MapFrame>>& frames) const
    {
        const QRect viewport = view->mapView()->viewport()->rect();
        for (const auto& frame : frames) {
            Point3d at;
            frame->lonLatAlt(at, 0);
            const core::Point local = map()->LatLngToLocal(internals::PointLatLng(at.y, at.x));
            if (!viewport.contains(pixelOf(QPointF(local.X, local.Y))))
                return false;
        }
        return true;
    }

    struct View {
        double lat, lng;
        int zoom;
        bool operator==(const View& o) const { return lat == o.lat && lng == o.lng && zoom == o.zoom; }
    };
    View current() const { return {core()->position.Lat, core()->position.Lng, core()->zoom}; }

    void wheel()
    {
        QWidget* viewport = view->mapView()->viewport();
        QWheelEvent event(QPointF(100, 100), viewport->mapToGlobal(QPoint(100, 100)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
};

}  // namespace

TEST_F(Home, ShowsEveryFrameAtTheLargestZoomThatFits)
{
    start(800, 600);
    const double west = Visualizer2D::kStartLongitude, south = Visualizer2D::kStartLatitude;
    const auto frames = survey(1, west, south, 3, 10, 0.001);
    view->updateFrames(frames);
    Point3d first;
    frames.front()->lonLatAlt(first, 0);
    view->setHome(first);

    EXPECT_TRUE(onScreen(frames)) << "not only the first photo's surroundings";
    // The frames with a tenth of their extent as margin on each side fit at
    // the chosen zoom and not at the next.
    const auto fits = [&](int zoom) {
        const QPointF a = webMercatorPixel(south + 0.002, west, zoom);
        const QPointF b = webMercatorPixel(south, west + 0.009, zoom);
        return (b.x() - a.x()) * 1.2 <= 800 + 10 && (b.y() - a.y()) * 1.2 <= 600 + 10;
    };
    const int zoom = core()->zoom;
    EXPECT_TRUE(fits(zoom)) << zoom;
    EXPECT_FALSE(fits(zoom + 1)) << zoom;
    EXPECT_NEAR(core()->position.Lat, south + 0.001, 1e-9) << "centred on the frames";
    EXPECT_NEAR(core()->position.Lng, west + 0.0045, 1e-9);
}

TEST_F(Home, ASmallSurveyFillsTheView)
{
    // About the sample survey's size: a few hundred metres. A margin fixed in
    // degrees must not push it out to a zoom where it fills a corner.
    start(800, 600);
    const double west = Visualizer2D::kStartLongitude, south = Visualizer2D::kStartLatitude;
    const auto frames = survey(1, west, south, 4, 8, 0.0005);
    view->updateFrames(frames);
    view->goHome();

    EXPECT_TRUE(onScreen(frames));
    const QPointF a = webMercatorPixel(south + 0.0015, west, core()->zoom);
    const QPointF b = webMercatorPixel(south, west + 0.0035, core()->zoom);
    EXPECT_GT(std::max((b.x() - a.x()) / 800, (b.y() - a.y()) / 600), 0.5) << core()->zoom;
}

// A live survey adds frames one by one, mostly next to the last: the view
// moves only when one leaves the area it was fitted to, so the markers of a
// long flight are not placed anew for every frame. 200 frames a metre apart
// along a line (0.00001 degrees) move it a few times, each keeping every
// frame on screen.
TEST_F(Home, FollowingMovesOnlyForFramesThatLeaveTheView)
{
    start(800, 600);
    const double west = Visualizer2D::kStartLongitude, south = Visualizer2D::kStartLatitude;
    view->setHome(Point3d(west, south, 100));
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    int moves = 0;
    View last = current();
    for (std::uint64_t id = 1; id <= 200; ++id) {
        frames.push_back(std::make_shared<PlacedFrame>(id, Point3d(west + 0.00001 * double(id), south, 100)));
        view->updateFrame(frames.back());
        moves += !(current() == last);
        last = current();
        ASSERT_TRUE(onScreen(frames)) << id;
    }
    EXPECT_LE(moves, 40);
}

TEST_F(Home, FollowsNewFramesUntilTheUserMovesTheMap)
{
    start(800, 600);
    const double west = Visualizer2D::kStartLongitude, south = Visualizer2D::kStartLatitude;
    auto frames = survey(1, west, south, 1, 3, 0.0005);
    view->updateFrames(frames);
    view->setHome(Point3d(west, south, 100));
    const View first = current();

    // A live survey grows: the view follows.
    const auto more = survey(10, west + 0.01, south + 0.004, 2, 4, 0.001);
    view->updateFrames(more);
    frames.insert(frames.end(), more.begin(), more.end());
    EXPECT_FALSE(current() == first);
    EXPECT_TRUE(onScreen(frames));

    // The user zooms: the view is theirs until Home.
    wheel();
    EXPECT_FALSE(view->following());
    const View theirs = current();
    const auto far = survey(20, west + 0.05, south + 0.03, 1, 2, 0.001);
    view->updateFrames(far);
    frames.insert(frames.end(), far.begin(), far.end());
    EXPECT_TRUE(current() == theirs);

    view->goHome();
    EXPECT_TRUE(view->following());
    EXPECT_TRUE(onScreen(frames));
}
