// The 3D arrays built from a map, without OpenGL: order, origin, points and
// the features used in their place, connections, centre, radius, home pose
// frustum corners, and the nearest hit of a pick.

#include "tests/visualizer/scene/FakeScene.h"
#include "visualizer/scene3d/MapVisualizer.h"
#include "visualizer/scene3d/PickRegion.h"
#include "visualizer/scene3d/SceneBuild.h"
#include "visualizer/scene3d/SelectionHits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace orvane::test;

namespace {

// Sine and cosine of 45 degrees, the half angle of a quarter turn as a quaternion needs it; the
// value is 0.707, not 0.5. Rotations are written x, y, z, w.
const double kHalf = std::sqrt(0.5);
// A quarter turn about z, and about x.
const Tarnel::SO3 kTurnZ{0, 0, kHalf, kHalf};
// Takes the camera's viewing axis (0, 0, 1) to (0, -1, 0), so a frame with this rotation looks
// along the ground.
const Tarnel::SO3 kTurnX{kHalf, 0, 0, kHalf};

// The double version is for poses and views; the float version below forwards to it with a looser
// tolerance, as the drawn arrays hold single precision.
void expectNear(const Point3d& got, const Point3d& want, const char* what, double tolerance = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

void expectNear(const Point3f& got, const Point3d& want, const char* what)
{
    expectNear(Point3d(got.x, got.y, got.z), want, what, 1e-4);
}

// The caller owns the scene and passes it in, so that it can still ask for the origin after the
// arrays are returned.
SceneArrays built(const SPtr<FakeMap>& map, MapVisualizer& scene)
{
    scene.update(map);
    return scene.arrays();
}

}  // namespace

TEST(SceneData, FramesInIdOrderRelativeToTheFirstFrame)
{
    auto map = std::make_shared<FakeMap>();
    // Added as 7, 3, 5 and the largest id, so neither insertion order nor position gives the order
    // expected below.
    map->addFrame(7, {107, 200, 300}, 2.0);
    map->addFrame(3, {100, 200, 300}, 1.0, kTurnZ)->gps = Point3d(101, 202, 303);
    map->addFrame(5, {104, 205, 300}, 4.0);
    map->addFrame(0x8000000000000000ull, {90, 200, 300});  // the largest id, compared unsigned

    MapVisualizer scene;
    const SceneArrays arrays = built(map, scene);
    expectNear(scene.origin(), {100, 200, 300}, "origin is frame 3's position");
    ASSERT_EQ(arrays.trajectory.size(), 4u);
    expectNear(arrays.trajectory[0], {0, 0, 0}, "frame 3");
    expectNear(arrays.trajectory[1], {4, 5, 0}, "frame 5");
    expectNear(arrays.trajectory[2], {7, 0, 0}, "frame 7");
    // A signed comparison would read this id as negative, sort it first and make its position the
    // origin.
    expectNear(arrays.trajectory[3], {-10, 0, 0}, "the largest id last");

    ASSERT_EQ(arrays.framePoses.size(), 4u);
    // A tenth of the frame's scale, but a twenty-fifth of the scene's
    // radius at least (17 x 5 units: 8.86), so frames are seen at Home.
    const double radius = 0.5 * std::hypot(17, 5);
    // The floor is 8.86 / 25 = 0.354. Frame 3 with scale 1 would get 0.1 and is raised to it;
    // frame 5 with scale 4 gets 0.4 and keeps it.
    EXPECT_DOUBLE_EQ(arrays.framePoses[0].glyphScale, radius / 25);
    EXPECT_DOUBLE_EQ(arrays.framePoses[1].glyphScale, 0.4);
    EXPECT_DOUBLE_EQ(arrays.framePoses[0].rotation.z, kHalf);
    expectNear(arrays.framePoses[1].translation, {4, 5, 0}, "pose relative to the origin");

    ASSERT_EQ(arrays.gpsTrack.size(), 1u) << "only frames with a fix";
    expectNear(arrays.gpsTrack[0], {1, 2, 3}, "GPS relative to the origin");

    // A strict less-than on the ids, usable for sorting; again the largest id must not count as
    // negative.
    EXPECT_TRUE(compareFrameId(map->frame(3), map->frame(0x8000000000000000ull)));
    EXPECT_FALSE(compareFrameId(map->frame(5), map->frame(3)));
}

TEST(SceneData, MapPointsWinOverFeaturesAndKeepTheirColours)
{
    auto map = std::make_shared<FakeMap>();
    auto frame = map->addFrame(1, {10, 10, 10});
    frame->lens = pinhole640();
    // This feature would qualify on its own, with a positive inverse depth and information above
    // 1000. Exactly 10 points below therefore means that it was left out, not that it was unfit.
    frame->features = {{{320, 240}, {1, 2, 3}, {1, 5000}}};
    for (int i = 0; i < 10; ++i)
        map->addPoint({10.0 + i, 10, 10})->colour = Point3_<unsigned char>(255, 128, 0);
    // Replaces the tenth point instead of adding one, so the count stays 10 and index 9 is the
    // point that falls back to the base class colour.
    map->pointList.back() = std::make_shared<FakePoint>(Point3d(30, 10, 10));  // no colour of its own

    MapVisualizer scene;
    const SceneArrays arrays = built(map, scene);
    ASSERT_EQ(arrays.points.size(), 10u);
    ASSERT_EQ(arrays.colours.size(), 10u);
    expectNear(arrays.points[3], {3, 0, 0}, "point relative to the origin");
    EXPECT_EQ(arrays.colours[0], Rgb8(255, 128, 0));
    EXPECT_EQ(arrays.colours[9], Rgb8(255, 255, 255)) << "white without a colour";
}

TEST(SceneData, FeaturesStandInForMissingPoints)
{
    auto map = std::make_shared<FakeMap>();
    // Lies away from zero so that a forgotten subtraction of the origin would show in every
    // expected point.
    map->addFrame(1, {1, 1, 1});  // the origin; no features
    // Scale 2, a quarter turn about z: the camera's x axis is the world's y.
    auto frame = map->addFrame(2, {5, 0, 0}, 2.0, kTurnZ);
    frame->lens = pinhole640();
    // Only the first and the last of these get through: information must be strictly above 1000
    // and inverse depth strictly positive.
    frame->features = {
        {{820, 240}, {9, 9, 9}, {0.5, 1000.5}},  // ray (1, 0, 1) x 2 / 0.5
        {{320, 240}, {8, 8, 8}, {1, 1000}},      // information not above 1000
        {{320, 240}, {7, 7, 7}, {0, 5000}},      // at infinity
        {{320, 240}, {6, 6, 6}, {-1, 5000}},     // behind the camera
        {{320, 240}, {5, 5, 5}, {2, 5000}},      // ray (0, 0, 1) x 2 / 2
    };
    auto blind = map->addFrame(3, {0, 0, 0});  // features without a camera
    blind->features = {{{320, 240}, {4, 4, 4}, {1, 5000}}};
    auto cut = map->addFrame(4, {0, 0, 0});
    cut->lens = pinhole640();
    // The third feature is valid but comes after the failing one, so it is not used. With two from
    // frame 2 and none from frame 3 the total is 3.
    cut->features = {{{320, 240}, {3, 3, 3}, {1, 5000}}, {{}, {}, {}, true}, {{320, 240}, {2, 2, 2}, {1, 5000}}};

    MapVisualizer scene;
    const SceneArrays arrays = built(map, scene);
    ASSERT_EQ(arrays.points.size(), 3u);
    // Pixel 820 gives (820 - 320) / 500 = 1, hence the ray (1, 0, 1). The quarter turn makes it
    // (0, 1, 1), the factor 2 / 0.5 = 4 makes it (0, 4, 4), and the frame's position (5, 0, 0) is
    // added before the origin is taken off.
    expectNear(arrays.points[0], Point3d(5, 4, 4) - Point3d(1, 1, 1), "rotated, scaled by 2 / 0.5");
    EXPECT_EQ(arrays.colours[0], Rgb8(9, 9, 9));
    expectNear(arrays.points[1], Point3d(5, 0, 1) - Point3d(1, 1, 1), "straight ahead, 2 / 2");
    EXPECT_EQ(arrays.colours[1], Rgb8(5, 5, 5));
    EXPECT_EQ(arrays.colours[2], Rgb8(3, 3, 3)) << "a failing feature ends its frame's features";
}

TEST(SceneData, ConnectionsOnlyToFramesTheMapHas)
{
    auto map = std::make_shared<FakeMap>();
    // Listed as 3 before 2 on purpose: the lines must come out in id order.
    map->addFrame(1, {0, 0, 0})->connected = std::vector<std::uint64_t>{3, 2, 99};
    map->addFrame(2, {1, 0, 0});
    // An empty list here, no list at all for frame 2: neither adds a line of its own.
    map->addFrame(3, {0, 2, 0})->connected = std::vector<std::uint64_t>{};

    MapVisualizer scene;
    const SceneArrays arrays = built(map, scene);
    // Two entries make one line, its start and its end.
    ASSERT_EQ(arrays.connections.size(), 4u) << "two lines; none to the missing 99";
    expectNear(arrays.connections[0], {0, 0, 0}, "from frame 1");
    expectNear(arrays.connections[1], {1, 0, 0}, "to frame 2 first");
    expectNear(arrays.connections[3], {0, 2, 0}, "then frame 3");
}

TEST(SceneData, CurrentFrameLinksInAbsoluteCoordinates)
{
    auto map = std::make_shared<FakeMap>();
    map->addFrame(1, {100, 0, 0});
    map->addFrame(2, {100, 10, 0});
    // Never added to the map: a current frame may come from outside it.
    auto current = std::make_shared<FakeFrame>(9, Point3d(120, 0, 0), 3.0, kTurnX);
    current->connected = std::vector<std::uint64_t>{2, 1, 77};

    MapVisualizer scene;
    EXPECT_DOUBLE_EQ(scene.currentPose().glyphScale, 1) << "until a current frame";
    scene.update(map);
    scene.setCurrentFrame(map, current);
    const FramePose pose = scene.currentPose();
    // The map's arrays are relative to frame 1, where this x would be 20; the current pose and its
    // links keep world coordinates.
    expectNear(pose.translation, {120, 0, 0}, "absolute");
    EXPECT_DOUBLE_EQ(pose.glyphScale, 0.3);
    EXPECT_DOUBLE_EQ(pose.rotation.x, kHalf);
    const auto links = scene.currentLinks();
    ASSERT_EQ(links.size(), 4u);
    // Odd entries are the far ends of the lines. They follow id order although the list says 2, 1,
    // and the unknown 77 is dropped.
    expectNear(links[1], {100, 0, 0}, "frame 1 first");
    expectNear(links[3], {100, 10, 0}, "then frame 2");

    // Its connected member stays unset, so the frame provides no list. That rejects the whole
    // update, pose included, whereas an empty list would be accepted.
    auto unlinked = std::make_shared<FakeFrame>(10, Point3d(0, 0, 0));
    scene.setCurrentFrame(map, unlinked);
    expectNear(scene.currentPose().translation, {120, 0, 0}, "a frame without connections changes nothing");
    EXPECT_EQ(scene.currentLinks().size(), 4u);
}

TEST(SceneData, CentreRadiusAndHomePose)
{
    struct Case {
        const char* name;
        std::vector<Point3d> frames;
        std::vector<Point3d> points;
        Point3d center;
        double radius;
    };
    // Centre and radius come from the bounding box: 30 x 40 has a diagonal of 50, so the radius is
    // 25, and 6 x 8 gives 5. Points count only without frames, which is why the one at x = 1000
    // moves nothing. A single position gives radius 0.
    const Case cases[] = {
        {"frames over 30 x 40 x 0", {{10, 10, 5}, {40, 50, 5}, {25, 20, 5}}, {{1000, 0, 0}}, {25, 30, 5}, 25},
        {"one frame", {{3, 4, 5}}, {}, {3, 4, 5}, 0},
        {"points without frames", {}, {{10, 0, 0}, {16, 8, 0}}, {13, 4, 0}, 5},
        {"nothing at all", {}, {}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        auto map = std::make_shared<FakeMap>();
        std::uint64_t id = 0;
        for (const Point3d& p : c.frames)
            map->addFrame(++id, p);
        for (const Point3d& p : c.points)
            map->addPoint(p);
        MapVisualizer scene;
        // A current frame that looks across the ground: home looks
        // straight down instead, with north up.
        auto current = std::make_shared<FakeFrame>(0, Point3d(), 1, kTurnX);
        // Needed even though it is empty: without a list setCurrentFrame would ignore the frame
        // and the case would not test its rotation.
        current->connected = std::vector<std::uint64_t>{};
        scene.setCurrentFrame(map, current);
        scene.update(map);
        const SceneView view = scene.view();
        // In world coordinates, unlike the arrays: the first frame at (10, 10, 5) is not
        // subtracted.
        expectNear(view.center, c.center, c.name);
        EXPECT_NEAR(view.radius, c.radius, 1e-9) << c.name;
        // In camera axes z points along the view and -y to the top of the picture; this line
        // checks the first, the next one the second.
        expectNear(view.homeRotation * Point3d(0, 0, 1), {0, 0, -1}, c.name);
        expectNear(view.homeRotation * Point3d(0, -1, 0), {0, 1, 0}, c.name);
        // One radius above the centre.
        expectNear(view.homePosition, c.center + Point3d(0, 0, c.radius), c.name);
    }
}

// At Home the 3D tab shows the ground as the 2D map does: north up, looking
// down along the newest frame's line of sight when that looks down, in a
// local east-north-up world and in earth-centred coordinates alike.
TEST(SceneData, HomeLooksDownWithNorthUp)
{
    const double a = kHalf;
    // Half of a -135 degree turn about x. It takes the viewing axis (0, 0, 1) to (0, 0.707,
    // -0.707), north and down at 45 degrees, with the picture's top at (0, 0.707, 0.707).
    const double s = std::sin(-67.5 * M_PI / 180);
    const double c = std::cos(-67.5 * M_PI / 180);
    const Point3d equator{6378137, 0, 0};  // latitude 0, longitude 0
    struct Case {
        const char* name;
        Tarnel::SO3 frame;
        std::optional<Point3d> gps;  // absolute
        Point3d view;
        Point3d pictureUp;
    };
    // Where the newest frame looks down, its line of sight is kept and only the picture is turned
    // to put north on top. Where it looks up or along the ground, home looks straight down
    // instead. On the equator at longitude 0, down is -x and north is +z, so the identity rotation
    // there looks north along the ground.
    const Case cases[] = {
        {"straight down, picture top to the east", {a, -a, 0, 0}, std::nullopt, {0, 0, -1}, {0, 1, 0}},
        {"down to the north at 45 degrees", {s, 0, 0, c}, std::nullopt, {0, a, -a}, {0, a, a}},
        {"looking up", {}, std::nullopt, {0, 0, -1}, {0, 1, 0}},
        {"earth-centred, straight down", {0, -a, 0, a}, equator, {-1, 0, 0}, {0, 0, 1}},
        {"earth-centred, looking along the ground", {}, equator, {-1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& k : cases) {
        auto map = std::make_shared<FakeMap>();
        const Point3d at = k.gps ? *k.gps : Point3d();
        // Has the identity rotation, so using the oldest frame instead of the newest would fail
        // the 45 degree case.
        map->addFrame(1, at + Point3d(0, 0, 0), 1, {});
        auto newest = map->addFrame(2, at + Point3d(0, 10, 0), 1, k.frame);
        // The local cases get a fix too, at (0, 0, 0), so a fix alone must not make the world
        // count as earth-centred.
        newest->gps = at;
        MapVisualizer scene;
        scene.update(map);
        const SceneView view = scene.view();
        expectNear(view.homeRotation * Point3d(0, 0, 1), k.view, k.name, 1e-9);
        expectNear(view.homeRotation * Point3d(0, -1, 0), k.pictureUp, k.name, 1e-9);
    }
}

TEST(SceneData, MapsThatCannotBeReadChangeNothing)
{
    auto map = std::make_shared<FakeMap>();
    map->addFrame(1, {5, 5, 5});
    map->addFrame(2, {6, 5, 5});
    MapVisualizer scene;
    scene.update(map);

    auto noFrames = std::make_shared<FakeMap>();
    noFrames->listsFrames = false;
    auto noPoints = std::make_shared<FakeMap>();
    noPoints->listsPoints = false;
    // A null map, one that cannot list its frames and one that cannot list its points. The last
    // shows that both lists must be read before anything is replaced; otherwise its empty frame
    // list would already have wiped the trajectory.
    for (const SPtr<FakeMap>& unreadable : {SPtr<FakeMap>(), noFrames, noPoints}) {
        scene.update(unreadable);
        EXPECT_EQ(scene.arrays().trajectory.size(), 2u);
        expectNear(scene.origin(), {5, 5, 5}, "origin kept");
        EXPECT_NEAR(scene.view().radius, 0.5, 1e-12);
    }
}

TEST(SceneData, FrustumCornersOfTheDefaultCamera)
{
    const auto directions = cornerDirections(defaultSceneCamera());
    const auto corners = frustumCorners(directions, {}, {}, 0.1);
    // With f 500 and centre (320, 240) the corner is (0 - 320) / 500 x 0.1 = -0.064 and (0 - 240)
    // / 500 x 0.1 = -0.048. The corners go row by row, not around the edge.
    expectNear(corners[0], {-0.064, -0.048, 0.1}, "(0, 0)");
    expectNear(corners[1], {0.064, -0.048, 0.1}, "(width, 0)");
    expectNear(corners[2], {-0.064, 0.048, 0.1}, "(0, height)");
    expectNear(corners[3], {0.064, 0.048, 0.1}, "(width, height)");

    const auto turned = frustumCorners(directions, kTurnZ, {10, 0, 0}, 1);
    // The corner (0.64, 0.48, 1) at scale 1 becomes (-0.48, 0.64, 1) in the quarter turn, then
    // moves 10 along x.
    expectNear(turned[3], {10 - 0.48, 0.64, 1}, "turned a quarter about z, moved");
    EXPECT_FALSE(MapVisualizer().camera().isValid()) << "no camera until a frustum is drawn";
}

TEST(SceneData, NearestHitOfASelectionPass)
{
    struct Case {
        const char* name;
        std::vector<unsigned> buffer;
        int hits;
        std::optional<unsigned> want;
    };
    // A record is the number of names, the nearest and the farthest depth, then the names. Only
    // the nearest depth decides, so at 300 each the smaller farthest depth of 22 does not help it.
    // A record without names is three words long and must be stepped over, even though its depth 1
    // is the nearest. A negative hit count is how OpenGL reports an overflow, and a name beyond
    // the buffer's end must not be read.
    const Case cases[] = {
        {"no hits", {}, 0, std::nullopt},
        {"overflow", {1, 5, 5, 7}, -1, std::nullopt},
        {"nearest wins", {1, 900, 950, 11, 1, 300, 400, 12, 1, 600, 700, 13}, 3, 12u},
        {"equal depths: the first recorded", {1, 300, 400, 21, 1, 300, 350, 22}, 2, 21u},
        {"depths compared unsigned", {1, 0x80000000u, 0x80000001u, 31, 1, 0x7FFFFFFFu, 0x80000000u, 32}, 2, 32u},
        {"a record without names", {0, 1, 1, 1, 900, 900, 41}, 2, 41u},
        {"a record cut off by the buffer's end", {1, 5, 5}, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestHitName(c.buffer.data(), c.buffer.size(), c.hits), c.want) << c.name;
}

TEST(SceneData, PickRegionKeepsOnlyWhatCanLandNearThePick)
{
    // Identity: x and y in [-1, 1] fill a 200 x 100 viewport, y upwards.
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The pick is a 2 x 2 box around pixel (150, 25), with rows counted from the top.
    const PickRegion region(identity, 200, 100, 150, 25, 2, 2);
    // x: (0.5 + 1) / 2 x 200 = 150; y: (1 - 0.5) / 2 x 100 = 25.
    EXPECT_TRUE(region.mayHit({0.5, 0.5, 0})) << "pixel (150, 25), the centre";
    // x = 0.58 lands on pixel 158, beyond the box itself, so a point whose centre is a little
    // outside is still kept.
    EXPECT_TRUE(region.mayHit({0.58, 0.5, 0})) << "8 pixels right: inside with the margin";
    EXPECT_FALSE(region.mayHit({0.65, 0.5, 0})) << "15 pixels right";
    EXPECT_FALSE(region.mayHit({0.5, -0.5, 0})) << "y grows upwards: pixel row 75";
    EXPECT_FALSE(region.mayHit({0, 0, 0}));
    // A projection with w = -z: what is behind the camera is left to GL.
    const double looking[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0};
    // Here w is -1. Dividing by it would give a meaningless pixel, so the point is kept although x
    // = 5 is far off: the region may drop only what it can rule out.
    EXPECT_TRUE(PickRegion(looking, 200, 100, 0, 0, 2, 2).mayHit({5, 5, 1}));
    // With w = 1 the division holds and x = 5 lands on pixel 600, outside the viewport, so the
    // point is dropped.
    EXPECT_FALSE(PickRegion(looking, 200, 100, 0, 0, 2, 2).mayHit({5, 5, -1}));
}
