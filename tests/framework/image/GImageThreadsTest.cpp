#include "framework/image/GImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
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

namespace {

// Pictures made, filled and dropped on many threads at once, all of one size
// so their buffers go round the pool: no buffer is ever handed to two live
// pictures.
TEST(GImageThreads, PooledBuffersAreNeverShared)
{
    constexpr int kThreads = 6;
    constexpr int kRounds = 40;
    std::atomic<int> clashes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                GImage picture(1024, 512, 24);
                const unsigned char mark = static_cast<unsigned char>(t * kRounds + i);
                std::memset(picture.data, mark, picture.byteSize());
                std::this_thread::yield();
                for (size_t at = 0; at < picture.byteSize(); at += 4093)
                    if (picture.data[at] != mark)
                        ++clashes;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(clashes, 0);
}

}  // namespace
