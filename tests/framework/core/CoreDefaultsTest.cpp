/*
 * Uses the framework's base classes as they are, without a derived class, and pins what callers
 * then get: false, null, empty or -1 for what is unknown, and identity for poses. Containers and
 * out-parameters are filled with marks first, so that a default which touches them is noticed. The
 * pose of a frame is real stored state, and is also checked for consistent reads while another
 * thread writes it.
 */
#include "framework/core/GObjectHandle.h"
#include "framework/core/Map.h"
#include "framework/core/MapFrame.h"
#include "framework/core/MapPoint.h"
#include "framework/core/TileManager.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace Tarnel;

// A frame that overrides nothing: callers take these answers as "unknown".
TEST(CoreDefaults, FrameThatOverridesNothing)
{
    MapFrame frame(42, 3.25);
    EXPECT_EQ(frame._id, 42u);
    EXPECT_EQ(frame._timestamp, 3.25);
    EXPECT_EQ(frame.type(), "InvalidFrame");
    EXPECT_EQ(frame.cameraNum(), 0);
    EXPECT_EQ(frame.imageChannels(0), 1);
    EXPECT_EQ(frame.IMUNum(), 0);
    EXPECT_EQ(frame.GPSNum(), 0);
    EXPECT_EQ(frame.featureNum(), 0);

    const Camera camera = frame.camera(0);
    EXPECT_FALSE(camera.isValid());
    EXPECT_EQ(camera.width(), -1);
    EXPECT_EQ(camera.height(), -1);
    EXPECT_TRUE(frame.image(0, 0).empty());
    EXPECT_FALSE(frame.setImage(GImage(2, 2, 0), 0));

    // A pose is tested by what it does: identity leaves the point where it was.
    for (const SE3& pose : {frame.cameraPose(0), frame.IMUPose(0), frame.GPSPose(0)}) {
        EXPECT_EQ(pose * Point3d(1, 2, 3), Point3d(1, 2, 3));
    }

    // Out-parameters are left as they were.
    const Point3d mark3(9, 9, 9);
    using Query3 = bool (MapFrame::*)(Point3d&, int);
    // The five queries share one signature, so member pointers let a single loop cover them, with
    // a fresh mark each time.
    for (Query3 query : {&MapFrame::pitchYawRoll, &MapFrame::PYRSigma, &MapFrame::lonLatAlt,
                         &MapFrame::lonLatAltSigma, &MapFrame::ecef}) {
        Point3d out = mark3;
        EXPECT_FALSE((frame.*query)(out, 0));
        EXPECT_EQ(out, mark3);
    }
    Point2d out2(9, 9);
    EXPECT_FALSE(frame.height(out2, 0));
    EXPECT_FALSE(frame.featurePixel(0, out2));
    EXPECT_FALSE(frame.featureIDepth(0, out2));
    // One comparison after the three calls is enough, since a write by one of them would have
    // replaced the mark.
    EXPECT_EQ(out2, Point2d(9, 9));
    Point3_<unsigned char> colour(1, 2, 3);
    EXPECT_FALSE(frame.featureColor(0, colour));
    EXPECT_EQ(colour, (Point3_<unsigned char>(1, 2, 3)));
    // Starts with an entry, so clearing the map would be noticed too.
    std::map<std::uint64_t, int> observed{{1, 1}};
    EXPECT_FALSE(frame.observations(observed));
    EXPECT_EQ(observed.size(), 1u);
    std::map<std::uint64_t, SPtr<FrameConnection>> links;
    EXPECT_FALSE(frame.connections(links));
    EXPECT_TRUE(links.empty());
}

TEST(CoreDefaults, PoseStartsAtIdentityAndScaleFollowsIt)
{
    MapFrame frame(1, 0);
    const SIM3 start = frame.pose();
    EXPECT_EQ(start * Point3d(1, 2, 3), Point3d(1, 2, 3));
    EXPECT_EQ(frame.scale(), 1.0);

    // The last member is the scale; scale() must follow it without being set separately.
    frame.setPose(SIM3{{0, 0, 1, 0}, {10, 20, 30}, 2.5});
    EXPECT_EQ(frame.scale(), 2.5);
    EXPECT_EQ(frame.pose().translation, Point3d(10, 20, 30));
}

// The 3D view reads poses while the engine moves the frame.
TEST(CoreDefaults, PoseIsReadWholeWhileAnotherThreadWritesIt)
{
    MapFrame frame(1, 0);
    // Puts the same number in the translation and the scale. A read that mixes two writes, say x
    // from pose 7 and scale from pose 8, then gives itself away.
    const auto poseOf = [](int i) { return SIM3{{}, {double(i), double(i), double(i)}, double(i)}; };
    // Needed before reading starts: the initial identity has translation 0 but scale 1 and would
    // be counted as torn.
    frame.setPose(poseOf(0));
    std::thread writer([&] {
        for (int i = 1; i <= 20000; ++i)
            frame.setPose(poseOf(i));
    });
    int torn = 0;
    for (int i = 0; i < 20000; ++i) {
        const SIM3 pose = frame.pose();
        torn += pose.translation.x != pose.scale || pose.translation.z != pose.scale;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST(CoreDefaults, MapPointTileManagerTileAndObject)
{
    Map map;
    // One element in each list makes both clearing and appending visible in the sizes below.
    std::vector<SPtr<MapFrame>> frames{std::make_shared<MapFrame>(1, 0)};
    std::vector<SPtr<MapPoint>> points{std::make_shared<MapPoint>()};
    EXPECT_FALSE(map.frames(frames));
    EXPECT_FALSE(map.points(points));
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(points.size(), 1u);
    EXPECT_FALSE(map.frame(1));
    EXPECT_FALSE(map.point(1));
    EXPECT_FALSE(map.save("cloud.ply"));
    // Map adds no type name of its own, so the answer comes from the base class.
    EXPECT_EQ(map.type(), "GObject");

    MapPoint point;
    EXPECT_EQ(point.position(), Point3d(0, 0, 0));
    EXPECT_EQ(point.color(), (Point3_<unsigned char>(255, 255, 255)));
    std::map<std::uint64_t, int> observed;
    EXPECT_FALSE(point.observations(observed));

    TileManager tiles;
    EXPECT_FALSE(tiles.tile(0, 0, 0));
    EXPECT_EQ(tiles.maxZoomLevel(), -1);
    EXPECT_FALSE(tiles.save("ortho.png"));
    EXPECT_TRUE(Tile().image().empty());

    GObject object;
    EXPECT_EQ(object.type(), "GObject");
    // Nothing is compared here; the base class must simply accept a null argument and an object it
    // does nothing with.
    object.call("GetImagePath", nullptr);
    GObjectHandle().handle(std::make_shared<GObject>());
}

}  // namespace
