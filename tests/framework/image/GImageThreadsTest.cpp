#include "framework/image/GImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Tarnel::GImage;

// Frame pictures are copied and dropped on the receive, run and GUI threads
// at once; the count must come out exact and the buffer freed exactly once.
TEST(GImageThreads, CopiesMadeAndDroppedOnManyThreads)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    auto shared = std::make_unique<GImage>(32, 32, 24);
    for (size_t i = 0; i < shared->byteSize(); ++i)
        shared->data[i] = static_cast<unsigned char>(i);
    int* count = shared->count;

    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    std::vector<GImage> survivors(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            while (ready < kThreads) {
            }
            unsigned sum = 0;
            GImage mine;
            for (int i = 0; i < kRounds; ++i) {
                GImage copy(*shared);
                mine = copy;
                sum += mine.data[i % mine.byteSize()];
            }
            survivors[t] = mine;
            EXPECT_GT(sum, 0u);
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(*count, 1 + kThreads);

    // Drop the original first and the last copies on other threads: whichever
    // is last frees the buffer.
    shared.reset();
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { survivors[t].release(); });
    for (auto& thread : threads)
        thread.join();
    for (const GImage& image : survivors)
        EXPECT_TRUE(image.empty());
}

}  // namespace
