// The frames waiting for a live run: a burst waits whole while the run takes
// frames, only what exceeds the bound is skipped, and frames nobody takes
// hold no memory.

#include "project/frame/OrvaneFrame.h"
#include "project/network/LiveFrameQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

TEST(LiveFrameQueue, KeepsABurstForARunThatTakesFramesAndSkipsOnlyBeyondIt)
{
    constexpr std::size_t kSmall = 8 << 20;  // a 1080p picture, about
    const struct {
        const char* name;
        // Time from the run's last take to the burst; negative: no run took
        // any frame yet.
        LiveFrameQueue::Clock::duration sinceTake;
        std::size_t frames;
        std::size_t bytes;
        std::size_t waiting;  // the newest ones, oldest first
    } cases[] = {
        {"a second of frames waits whole", 10ms, LiveFrameQueue::kMaxFrames, kSmall, LiveFrameQueue::kMaxFrames},
        {"beyond the frame bound the oldest go", 10ms, LiveFrameQueue::kMaxFrames + 15, kSmall,
         LiveFrameQueue::kMaxFrames},
        {"beyond the byte bound the oldest go", 10ms, 5, LiveFrameQueue::kMaxBytes / 3, 3},
        {"the newest stays whatever its size", 10ms, 2, LiveFrameQueue::kMaxBytes * 2, 1},
        {"before any run took a frame only the newest waits", -1s, 5, kSmall, 1},
        {"a run that took none for over a second takes none", 1100ms, 5, kSmall, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveFrameQueue queue;
        const LiveFrameQueue::Clock::time_point burst = LiveFrameQueue::Clock::now();
        if (c.sinceTake >= LiveFrameQueue::Clock::duration::zero()) {
            EXPECT_FALSE(queue.take(burst - c.sinceTake));
        }
        std::size_t skipped = 0;
        for (std::size_t id = 0; id < c.frames; ++id)
            skipped += queue.push(std::make_shared<OrvaneFrame>(id, double(id)), c.bytes, burst);
        EXPECT_EQ(skipped, c.frames - c.waiting);
        ASSERT_EQ(queue.size(), c.waiting);
        for (std::size_t id = c.frames - c.waiting; id < c.frames; ++id) {
            const SPtr<OrvaneFrame> frame = queue.take(burst);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->_id, id);
        }
        EXPECT_FALSE(queue.take(burst));
    }
}
