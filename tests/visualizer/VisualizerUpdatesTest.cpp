// The batch of pending visualizer updates: one request to the GUI thread per
// batch, the newest map and tile source, one entry per frame id, a clear
// that forgets what came before it, and a bounded size however many frames
// arrive.

#include "visualizer/VisualizerUpdates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The batch tells frames apart by id and type(), so the tests build frames whose type is whatever
// string they pass. That lets one id arrive under several types.
class TypedFrame : public Tarnel::MapFrame {
public:
    TypedFrame(std::uint64_t id, std::string type) : MapFrame(id, 0), type_(std::move(type)) {}
    std::string type() override { return type_; }

private:
    std::string type_;
};

SPtr<Tarnel::MapFrame> frame(std::uint64_t id, const char* type)
{
    return std::make_shared<TypedFrame>(id, type);
}

// The lambda holds f by reference, which is enough because the tests need the frame to be in the
// batch once change() has returned.
void addFrame(VisualizerUpdates& updates, const SPtr<Tarnel::MapFrame>& f)
{
    updates.change([&f](VisualizerBatch& batch) { batch.addFrame(f); });
}

TEST(VisualizerUpdates, OneRequestPerBatch)
{
    VisualizerUpdates updates;
    // True means this change opened a new batch and the caller has to ask the GUI thread to take
    // it. Later changes return false until take(), because that one request will cover them too.
    EXPECT_TRUE(updates.change([](VisualizerBatch& batch) { batch.repaint3D = true; }));
    EXPECT_FALSE(updates.change([](VisualizerBatch& batch) { batch.repaintMap = true; }));
    // clear() follows the same rule as change(): false here because a request is already
    // outstanding, and true below, once take() has emptied the batch.
    EXPECT_FALSE(updates.clear());
    const VisualizerBatch batch = updates.take();
    EXPECT_TRUE(batch.repaint3D);
    EXPECT_TRUE(batch.repaintMap);
    EXPECT_TRUE(batch.clear);
    EXPECT_TRUE(updates.clear());
    // The second batch holds just the clear. A flag set in the first batch must not leak into it.
    EXPECT_FALSE(updates.take().repaint3D);
}

TEST(VisualizerUpdates, FramesKeepTheirCreatorAndTheNewestType)
{
    VisualizerUpdates updates;
    const auto project1 = frame(1, "OrvaneFrame");
    const auto current1 = frame(1, "CurrentFrame");
    const auto done1 = frame(1, "EngineFrame");
    const auto current2 = frame(2, "CurrentFrame");
    const auto project3 = frame(3, "OrvaneFrame");
    const auto project3Again = frame(3, "OrvaneFrame");
    // The ids arrive as 1, 2, 1, 3, 1, 3, and the entries stand in the order in which each id
    // first came: 1, 2, 3.
    for (const auto& f : {project1, current2, current1, project3, done1, project3Again})
        addFrame(updates, f);
    // A null frame must add no entry, so the size checked below stays at 3.
    addFrame(updates, nullptr);

    const VisualizerBatch batch = updates.take();
    ASSERT_EQ(batch.frames.size(), 3u);
    // Id 1 came as OrvaneFrame, CurrentFrame and EngineFrame. The OrvaneFrame stays the creator
    // while latest moves on to the last arrival.
    EXPECT_EQ(batch.frames[0].creator, project1);
    EXPECT_EQ(batch.frames[0].latest, done1);
    // Id 2 never came as an OrvaneFrame, so it has a latest frame but no creator.
    EXPECT_EQ(batch.frames[1].creator, nullptr);
    EXPECT_EQ(batch.frames[1].latest, current2);
    // With two OrvaneFrames for one id, the first remains the creator and the second only becomes
    // latest.
    EXPECT_EQ(batch.frames[2].creator, project3);
    EXPECT_EQ(batch.frames[2].latest, project3Again);
}

TEST(VisualizerUpdates, ClearForgetsTheMarkerAndMapChangesBeforeIt)
{
    VisualizerUpdates updates;
    auto map = std::make_shared<Tarnel::Map>();
    auto source = std::make_shared<Tarnel::TileManager>();
    addFrame(updates, frame(1, "OrvaneFrame"));
    // Sets fields of both kinds in one change: map, rebuild3D, tileSource and currentFrame are
    // dropped by the clear, home and repaintTiles are kept.
    updates.change([&](VisualizerBatch& batch) {
        batch.map = map;
        batch.rebuild3D = true;
        batch.tileSource = source;
        batch.currentFrame = frame(1, "CurrentFrame");
        batch.home = Point3d(1, 2, 3);
        batch.repaintTiles = true;
    });
    updates.clear();
    // Comes after the clear but lands in the same batch, so one take() has to deliver both the
    // clear and this frame, and frame 1 must be gone.
    addFrame(updates, frame(2, "OrvaneFrame"));

    const VisualizerBatch batch = updates.take();
    EXPECT_TRUE(batch.clear);
    ASSERT_EQ(batch.frames.size(), 1u);
    EXPECT_EQ(batch.frames[0].latest->_id, 2u);
    EXPECT_FALSE(batch.map);
    EXPECT_FALSE(batch.rebuild3D);
    EXPECT_FALSE(batch.tileSource);
    EXPECT_FALSE(batch.currentFrame);
    // What a clear does not touch survives it.
    ASSERT_TRUE(batch.home);
    EXPECT_EQ(batch.home->y, 2);
    EXPECT_TRUE(batch.repaintTiles);
}

TEST(VisualizerUpdates, StaysBoundedWhileWorkersFeedThousandsOfFrames)
{
    VisualizerUpdates updates;
    constexpr int kWorkers = 4;
    constexpr int kFrames = 5000;
    constexpr std::uint64_t kIds = 100;
    std::atomic<int> requests{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kFrames; ++i) {
                auto map = std::make_shared<Tarnel::Map>();
                // The ids run from 0 to 99 and each worker goes through them 50 times. Worker 0
                // alone sends the type that makes a creator, so creators and updates for the same
                // id race.
                const auto f = frame(static_cast<std::uint64_t>(i) % kIds, w == 0 ? "OrvaneFrame" : "EngineFrame");
                if (updates.change([&](VisualizerBatch& batch) {
                        batch.addFrame(f);
                        batch.map = map;
                    }))
                    ++requests;
            }
        });
    std::size_t largest = 0;
    int taken = 0;
    // These takes run while the workers feed, with no fixed interleaving, so the checks below are
    // upper bounds that hold for any schedule.
    while (taken < 50) {
        largest = std::max(largest, updates.take().frames.size());
        ++taken;
    }
    for (std::thread& worker : workers)
        worker.join();
    // Taken after the joins, so it collects whatever the loop left and nothing can be added behind
    // it.
    const VisualizerBatch last = updates.take();
    largest = std::max(largest, last.frames.size());
    // The workers send 20000 frames in all, yet a batch can hold at most one entry for each of the
    // 100 ids.
    EXPECT_LE(largest, kIds);
    // Every request was answered by a take, so none is outstanding.
    EXPECT_TRUE(updates.change([](VisualizerBatch&) {}));
    // Each batch gives at most one request, and the 50 takes of the loop plus the last one close
    // at most 51 batches. The change just above is not counted in requests.
    EXPECT_LE(requests.load(), taken + 1);
}

}  // namespace
