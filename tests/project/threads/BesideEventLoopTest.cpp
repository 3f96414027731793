// Work the GUI thread waits on: it runs on the thread kept for it, so that
// one open after another reuses the memory the earlier ones gave back, and a
// wait begun inside another wait still runs at once, beside the first.

#include "project/threads/BesideEventLoop.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

long threadId()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

QCoreApplication& coreApp()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

TEST(BesideEventLoop, RunsOneWorkAfterAnotherOnTheKeptThread)
{
    coreApp();
    long first = 0;
    long second = 0;
    EXPECT_TRUE(runBesideEventLoop(
        [&] {
            first = threadId();
            return true;
        },
        nullptr));
    EXPECT_FALSE(runBesideEventLoop(
        [&] {
            second = threadId();
            return false;
        },
        nullptr));
    EXPECT_NE(first, threadId()) << "off the GUI thread";
    EXPECT_EQ(first, second);
}

TEST(BesideEventLoop, AWaitInsideAWaitRunsBesideIt)
{
    coreApp();
    std::mutex mutex;
    std::condition_variable changed;
    bool innerRan = false;
    long outer = 0;
    long inner = 0;
    // The inner wait begins from the GUI thread while the outer work runs,
    // and the outer work lasts until the inner one has run.
    QTimer::singleShot(0, [&] {
        runBesideEventLoop(
            [&] {
                inner = threadId();
                std::lock_guard<std::mutex> lock(mutex);
                innerRan = true;
                changed.notify_all();
                return true;
            },
            nullptr);
    });
    const bool result = runBesideEventLoop(
        [&] {
            outer = threadId();
            std::unique_lock<std::mutex> lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(60), [&] { return innerRan; });
        },
        nullptr);
    EXPECT_TRUE(result) << "the inner work waited for the outer one";
    EXPECT_NE(inner, outer);
}

}  // namespace
