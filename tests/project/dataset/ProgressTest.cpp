// Progress polled from another thread while an image list is read, then
// the frames handed out in order.

#include "project/dataset/DatasetImages.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace orvane::test;

// Qt gives a thread it did not start a record of its own the first time
// that thread makes a QObject (a QFile here), and leaves it behind when the
// thread ends: the loading thread's only leak, and not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt5Core.so\n";
}

TEST(DatasetImagesProgress, PolledWhileOpenRunsThenFollowsGrabFrame)
{
    // Files that do not exist: every path still gives a frame, and nothing
    // is decoded, so the loading thread runs no toolkit image code.
    constexpr int count = 200;
    std::string list;
    for (int i = 0; i < count; ++i)
        list += tempDir() + "/missing-" + std::to_string(i) + ".jpg\n";
    writeFile(tempDir() + "/flight.imgs", list);

    DatasetImages dataset;
    EXPECT_EQ(dataset.progress(), 0.0f);
    std::atomic<bool> done{false};
    bool opened = false;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    std::thread loader([&] {
        opened = dataset.open(tempDir() + "/flight.imgs");
        done = true;
    });
    std::vector<float> seen;
    while (!done)
        seen.push_back(dataset.progress());
    loader.join();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened);

    // 0 until the list has been read, then negative until every frame is built.
    size_t first = 0;
    while (first < seen.size() && seen[first] == 0.0f)
        ++first;
    float last = -1.0f;
    for (float value : std::vector<float>(seen.begin() + first, seen.end())) {
        ASSERT_GE(value, last) << "progress never goes back";
        ASSERT_LE(value, 0.0f);
        const float built = (value + 1.0f) * count;
        ASSERT_NEAR(built, std::round(built), 1e-3) << "steps of one frame in " << count;
        last = value;
    }
    EXPECT_EQ(dataset.progress(), 0.0f) << "all built, none handed out";

    testing::internal::CaptureStderr();
    for (int i = 0; i < count; ++i) {
        const SPtr<Tarnel::MapFrame> frame = dataset.grabFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->_id, static_cast<std::uint64_t>(i));
        EXPECT_FLOAT_EQ(dataset.progress(), static_cast<float>(i + 1) / count);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(dataset.grabFrame(), nullptr);
    EXPECT_EQ(dataset.progress(), 1.0f);
}
