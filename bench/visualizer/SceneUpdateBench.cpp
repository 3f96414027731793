// Rebuilding the 3D scene from a map of 2,000 frames and 1,000,000 points,
// against only reading the same frames and points through the map's
// interface (every call the rebuild makes, with nothing kept); goal: within
// 1.5x. Also the longest time a rebuild holds the scene's lock to swap its
// results in; goal: under 1 ms. For comparison it prints the longest wait a
// reader polling the lock sees during a rebuild, which on a busy machine
// also counts the reader's own stalls.

#include "bench/support/BenchGoal.h"
#include "bench/support/BenchTimer.h"
#include "tests/visualizer/scene/FakeScene.h"
#include "visualizer/scene3d/MapVisualizer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

namespace {

constexpr int kFrames = 2000;
constexpr int kPoints = 1000000;
constexpr int kWaitRuns = 5;

SPtr<orvane::test::FakeMap> bigMap()
{
    auto map = std::make_shared<orvane::test::FakeMap>();
    const Point3d base{-2.1e6, 4.4e6, 4.0e6};  // earth-centred, as engines place frames
    for (int i = 0; i < kFrames; ++i) {
        const double a = i * 0.01;
        auto frame = map->addFrame(std::uint64_t(kFrames - i), base + Point3d(300 * std::cos(a), 300 * std::sin(a), 100),
                                   2.0, {0, 0, std::sin(a / 2), std::cos(a / 2)});
        frame->gps = base + Point3d(300 * std::cos(a) + 1, 300 * std::sin(a), 100);
        frame->connected = std::vector<std::uint64_t>{std::uint64_t(std::max(1, kFrames - i - 1)),
                                                      std::uint64_t(std::max(1, kFrames - i - 5))};
    }
    map->pointList.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        auto point = std::make_shared<orvane::test::FakePoint>(
            base + Point3d((i % 1000) * 0.6 - 300, (i / 1000) * 0.6 - 300, std::sin(i * 0.001)),
            Point3_<unsigned char>((unsigned char)(i), (unsigned char)(i >> 8), 128));
        map->pointList.push_back(std::move(point));
    }
    return map;
}

// Every read the rebuild makes, summed so that none can be left out.
double readOnly(Tarnel::Map& map)
{
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    std::vector<SPtr<Tarnel::MapPoint>> points;
    map.frames(frames);
    map.points(points);
    double sum = 0;
    for (const auto& frame : frames) {
        const Tarnel::SIM3 pose = frame->pose();
        sum += pose.translation.x + pose.scale + pose.rotation.w + double(frame->_id);
        Point3d gps;
        if (frame->ecef(gps, 0))
            sum += gps.y;
        std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>> connected;
        if (frame->connections(connected))
            for (const auto& entry : connected)
                if (const auto other = map.frame(entry.first))
                    sum += other->pose().translation.z;
    }
    for (const auto& point : points) {
        const Point3d p = point->position();
        const Point3_<unsigned char> c = point->color();
        sum += p.x + p.y + p.z + c.x + c.y + c.z;
    }
    return sum;
}

// The longest wait for the scene's lock seen by a reader polling it while
// one rebuild runs.
double longestLockWait(MapVisualizer& scene, const SPtr<Tarnel::Map>& map)
{
    std::atomic<bool> running{true};
    double longest = 0;
    std::thread reader([&] {
        while (running) {
            const auto start = std::chrono::steady_clock::now();
            scene.view();
            const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, waited.count());
        }
    });
    scene.update(map);
    running = false;
    reader.join();
    return longest;
}

}  // namespace

int main()
{
    const SPtr<orvane::test::FakeMap> map = bigMap();
    MapVisualizer scene;
    scene.update(map);  // first touch of every page, for both sides
    volatile double sink = readOnly(*map);

    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double peer = bestSeconds(2, [&] { sink = sink + readOnly(*map); });
        const double ours = bestSeconds(2, [&] { scene.update(map); });
        std::printf("run %d: rebuild %.3f s, reading only %.3f s\n", run, ours, peer);
        ratios.push_back(ours / peer);
    }
    if (scene.arrays().points.size() != size_t(kPoints) || scene.arrays().trajectory.size() != size_t(kFrames)) {
        std::printf("the rebuild did not take every frame and point\n");
        return 1;
    }

    double longestSwap = 0;
    double bestWait = 1e300;
    for (int run = 0; run < kWaitRuns; ++run) {
        bestWait = std::min(bestWait, longestLockWait(scene, map));
        longestSwap = std::max(longestSwap, scene.lastSwapSeconds());
    }
    std::printf("longest swap under the scene lock: %.4f ms of %d rebuilds; a polling reader waited at least %.3f ms\n",
                longestSwap * 1e3, kWaitRuns, bestWait * 1e3);

    BenchGoals goals;
    goals.checkRuns("scene rebuild of 2000 frames and 1e6 points vs reading them", ratios, 1.5);
    goals.check("scene swap under its lock vs 1 ms", longestSwap / 1e-3, 1.0);
    return goals.exitCode();
}
