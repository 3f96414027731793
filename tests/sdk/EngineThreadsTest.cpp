#include "tests/sdk/EngineTestSupport.h"

#include "framework/core/GEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>

namespace orvane::test {
namespace {

constexpr double kLat = 34.2;
constexpr double kLng = 108.9;

// Degrees of latitude for metres northwards, from the WGS-84 meridian radius.
double degreesNorth(double metres, double lat)
{
    const double a = 6378137.0, e2 = 0.00669437999014;
    const double s = std::sin(lat * M_PI / 180);
    const double meridianRadius = a * (1 - e2) / std::pow(1 - e2 * s * s, 1.5);
    return metres / meridianRadius * 180 / M_PI;
}

void expectNear(const Point3d& actual, const Point3d& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class EngineThreads : public ::testing::Test {
protected:
    void start(const std::string& coordinate, int maxZoom, int minZoom)
    {
        configureEngine(store, coordinate, maxZoom, minZoom);
        engine = startEngine(store, collector);
        ASSERT_NE(engine, nullptr);
    }

    // A 640 x 480 picture over 100 m: some twenty tiles at zoom 20.
    static SPtr<TestFrame> heavyFrame(std::uint64_t id)
    {
        auto frame = std::make_shared<TestFrame>(id, quarteredPicture(640, 480));
        frame->fix = Point3d(kLng, kLat + degreesNorth(double(id), kLat), 500);
        frame->heightAboveGround = 100;
        frame->camera_ = Tarnel::Camera({640, 480, 500, 500, 320, 240});
        frame->path = "/pictures/" + std::to_string(id) + ".jpg";
        return frame;
    }

    Tarnel::Config store;
    Collector collector;
    SPtr<OrvaneSystem> engine;
};

TEST_F(EngineThreads, EveryResultKindComesFromTheWorkerInOrder)
{
    start("GPS", 18, 17);
    auto first = nadirFrame(1, kLat, kLng, 50);
    first->path = "/pictures/1.jpg";
    auto second = nadirFrame(2, kLat + degreesNorth(100, kLat), kLng, 50);
    second->yaw = 90;
    EXPECT_TRUE(engine->processFrame(first));
    EXPECT_TRUE(engine->processFrame(second));
    ASSERT_TRUE(collector.waitForCount(2 * kResultsPerFrame));

    const auto items = collector.items();
    ASSERT_EQ(items.size(), 2 * kResultsPerFrame);
    for (const auto& item : items)
        EXPECT_NE(item.thread, std::this_thread::get_id());
    for (std::uint64_t id = 1; id <= 2; ++id) {
        const auto* results = &items[(id - 1) * kResultsPerFrame];
        auto current = std::dynamic_pointer_cast<Tarnel::MapFrame>(results[0].object);
        auto kept = std::dynamic_pointer_cast<Tarnel::MapFrame>(results[1].object);
        auto event = std::dynamic_pointer_cast<Tarnel::CurrentFrameEvent>(results[2].object);
        ASSERT_TRUE(current && kept && event);
        EXPECT_EQ(current->type(), "CurrentFrame");
        EXPECT_NE(kept->type(), "CurrentFrame");
        EXPECT_EQ(current->_id, id);
        EXPECT_EQ(kept->_id, id);
        EXPECT_EQ(event->frame, current);
        EXPECT_NE(std::dynamic_pointer_cast<Tarnel::Map>(results[3].object), nullptr);
        EXPECT_NE(std::dynamic_pointer_cast<Tarnel::TileManager>(results[4].object), nullptr);
    }

    auto map = std::dynamic_pointer_cast<Tarnel::Map>(items[8].object);
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    ASSERT_TRUE(map->frames(frames));
    ASSERT_EQ(frames.size(), 2u);
    const auto& placedFirst = frames[0];
    const auto& placedSecond = frames[1];

    // East-north-up metres from the first fix; the camera looks down, the top
    // of the picture towards the heading (north without one, east at 90).
    expectNear(placedFirst->pose().translation, {0, 0, 0}, 1e-6);
    expectNear(placedSecond->pose().translation, {0, 100, 0}, 0.01);
    expectNear(placedFirst->pose().rotation * Point3d(0, 0, 1), {0, 0, -1}, 1e-12);
    expectNear(placedFirst->pose().rotation * Point3d(0, -1, 0), {0, 1, 0}, 1e-12);
    expectNear(placedSecond->pose().rotation * Point3d(0, -1, 0), {1, 0, 0}, 1e-12);

    std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>> links;
    EXPECT_TRUE(placedFirst->connections(links));
    EXPECT_TRUE(links.empty());
    ASSERT_TRUE(placedSecond->connections(links));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.begin()->first, 1u);
    EXPECT_EQ(map->frame(1), placedFirst);

    const Tarnel::Camera camera = placedSecond->camera(0);
    EXPECT_EQ(camera.type(), "PinHole");
    EXPECT_EQ(camera.parameters(), (std::vector<double>{64, 48, 40, 40, 32, 24}));

    // The GPS track lies along the trajectory: the fix in the same
    // east-north-up metres.
    Point3d gps;
    ASSERT_TRUE(placedSecond->ecef(gps, 0));
    expectNear(gps, {0, 100, 0}, 0.01);

    // The photo's file, for the point window; a picture without one has none.
    std::string path = "unset";
    placedFirst->call("GetImagePath", &path);
    EXPECT_EQ(path, "/pictures/1.jpg");
    placedSecond->call("GetImagePath", &path);
    EXPECT_EQ(path, "");

    // Ground points 50 m below the cameras (the first at the origin), coloured
    // from the pictures.
    std::vector<SPtr<Tarnel::MapPoint>> points;
    ASSERT_TRUE(map->points(points));
    EXPECT_EQ(points.size(), 2u * 8 * 6);
    for (const auto& point : points) {
        EXPECT_NEAR(point->position().z, -50, 0.01);
        const auto c = point->color();
        const Rgba colour{c.x, c.y, c.z, 255};
        EXPECT_TRUE(colour == kRed || colour == kBlue || colour == kGreen || colour == kYellow);
    }

    // Each point is observed by the frame it was sampled from, at the centre
    // of its cell of an 8 x 6 grid over the 64 x 48 picture; seen through
    // the frame's pinhole camera (focal length 40, centre 32, 24), the
    // point lies on that pixel.
    for (std::uint64_t id = 0; id < points.size(); ++id) {
        std::map<std::uint64_t, int> observers;
        ASSERT_TRUE(points[id]->observations(observers));
        ASSERT_EQ(observers.size(), 1u);
        const auto [frameId, feature] = *observers.begin();
        const SPtr<Tarnel::MapFrame> frame = map->frame(frameId);
        ASSERT_NE(frame, nullptr);
        std::map<std::uint64_t, int> observed;
        ASSERT_TRUE(frame->observations(observed));
        EXPECT_EQ(observed[id], feature);
        EXPECT_EQ(frame->featureNum(), 48);
        Point2d pixel;
        ASSERT_TRUE(frame->featurePixel(feature, pixel));
        EXPECT_DOUBLE_EQ(pixel.x, (feature % 8 + 0.5) * 8);
        EXPECT_DOUBLE_EQ(pixel.y, (feature / 8 + 0.5) * 8);
        const Tarnel::SIM3 pose = frame->pose();
        const Tarnel::SO3 inverse(-pose.rotation.x, -pose.rotation.y, -pose.rotation.z, pose.rotation.w);
        const Point3d seen = inverse * (points[id]->position() - pose.translation);
        EXPECT_NEAR(40 * seen.x / seen.z + 32, pixel.x, 1e-6);
        EXPECT_NEAR(40 * seen.y / seen.z + 24, pixel.y, 1e-6);
    }
    Point2d outside;
    EXPECT_FALSE(placedFirst->featurePixel(48, outside));

    // Only a frame that can load its picture again from a file lets it go.
    EXPECT_EQ(first->releases, 1);
    EXPECT_EQ(second->releases, 0);
}

// A stream flies over the same ground again and again: the cloud grows with
// the ground covered, not with the frames taken of it. Frames of an 80 x 60 m
// footprint whose samples lie 10 m apart, half a metre after one another,
// and then one over new ground.
TEST_F(EngineThreads, TheCloudGrowsWithTheGroundNotWithTheFrames)
{
    start("GPS", 18, 17);
    // Fewer than a live queue holds, so the engine maps every one.
    constexpr std::uint64_t kOverSameGround = 12;
    for (std::uint64_t id = 1; id <= kOverSameGround; ++id)
        engine->processFrame(nadirFrame(id, kLat + degreesNorth(0.5 * double(id), kLat), kLng, 50));
    engine->processFrame(nadirFrame(kOverSameGround + 1, kLat + degreesNorth(300, kLat), kLng, 50));
    ASSERT_TRUE(collector.waitForCount((kOverSameGround + 1) * kResultsPerFrame));

    const auto maps = collector.all<Tarnel::Map>();
    ASSERT_FALSE(maps.empty());
    std::vector<SPtr<Tarnel::MapPoint>> points;
    ASSERT_TRUE(maps.back()->points(points));
    constexpr std::size_t kSamples = 8 * 6;
    // The first frame's samples, those the others move into new cells, and
    // all of the frame over new ground.
    EXPECT_GE(points.size(), 2 * kSamples);
    EXPECT_LE(points.size(), 4 * kSamples);
    std::map<std::uint64_t, int> seen;
    ASSERT_TRUE(maps.back()->frame(kOverSameGround + 1)->observations(seen));
    EXPECT_EQ(seen.size(), kSamples);
}

// Photos can be read again, so the engine may be slower than the run thread
// and still lose none: processFrame waits for room instead.
TEST_F(EngineThreads, NoPhotoIsLostWhenTheWorkerFallsBehind)
{
    start("GPS", 19, 18);
    // More than a live stream's queue holds.
    constexpr std::uint64_t kFrames = 24;
    std::vector<SPtr<TestFrame>> frames;
    for (std::uint64_t id = 1; id <= kFrames; ++id)
        frames.push_back(heavyFrame(id));
    for (const auto& frame : frames)
        engine->processFrame(frame);

    ASSERT_TRUE(collector.waitForCount(kFrames * kResultsPerFrame));
    std::vector<std::uint64_t> current;
    for (const auto& frame : collector.all<Tarnel::MapFrame>())
        if (frame->type() == "CurrentFrame")
            current.push_back(frame->_id);
    std::vector<std::uint64_t> expected(kFrames);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(current, expected);
    for (const auto& frame : frames)
        EXPECT_EQ(frame->releases, 1) << "frame " << frame->_id;
}

// A live picture cannot be read again and a stream does not wait: when the
// worker falls behind, the oldest waiting live frames give way to the newest.
TEST_F(EngineThreads, LiveFramesKeepTheNewestWhenTheWorkerFallsBehind)
{
    start("GPS", 20, 18);
    constexpr std::uint64_t kFrames = 60;
    std::vector<SPtr<TestFrame>> frames;
    for (std::uint64_t id = 1; id <= kFrames; ++id) {
        frames.push_back(heavyFrame(id));
        frames.back()->path.clear();
    }
    const auto begin = std::chrono::steady_clock::now();
    for (const auto& frame : frames)
        engine->processFrame(frame);
    // Queuing never waits for the worker.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));

    ASSERT_TRUE(collector.waitUntil([](const std::vector<Collector::Item>& items) {
        return items.size() >= kResultsPerFrame &&
               std::dynamic_pointer_cast<Tarnel::TileManager>(items.back().object) &&
               std::dynamic_pointer_cast<Tarnel::MapFrame>(items[items.size() - 5].object)->_id == kFrames;
    }));
    EXPECT_LT(collector.all<Tarnel::MapFrame>().size() / 2, kFrames);
    for (const auto& frame : frames)
        EXPECT_EQ(frame->releases, 0) << "frame " << frame->_id;
}

TEST_F(EngineThreads, DestroyingWithFramesQueuedStopsPromptly)
{
    start("GPS", 20, 15);
    for (std::uint64_t id = 1; id <= 40; ++id) {
        auto frame = heavyFrame(id);
        frame->path.clear();
        engine->processFrame(frame);
    }
    const auto begin = std::chrono::steady_clock::now();
    engine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
    const std::size_t delivered = collector.items().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(collector.items().size(), delivered);
}

// A receiver may drop the engine while it handles a result, on the engine's
// own thread; the engine must neither join itself nor deliver any more.
TEST_F(EngineThreads, HandleMayReleaseTheEngineOnItsWorker)
{
    struct Releasing : Tarnel::GObjectHandle {
        SPtr<OrvaneSystem> engine;
        std::atomic<int> calls{0};
        void handle(const SPtr<Tarnel::GObject>&) override
        {
            ++calls;
            engine.reset();
        }
    } releasing;
    const auto frame = nadirFrame(1, kLat, kLng, 50);
    releasing.engine = loadEngine();
    ASSERT_NE(releasing.engine, nullptr);
    // From here on the worker owns the last pointer.
    OrvaneSystem* engineInUse = releasing.engine.get();
    engineInUse->setObjectHandle(&releasing);
    engineInUse->processFrame(frame);
    for (int i = 0; i < 200 && releasing.calls == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(releasing.calls, 1);
}

}  // namespace
}  // namespace orvane::test
