/*
 * Checks that log delivery and changes to the set of sinks keep out of each other's way across
 * threads. One test holds a delivery open with a gated sink and shows that removal waits for it;
 * the other logs from many threads while a sink is added and removed without pause. Both run with
 * standard error sent to /dev/null and join their threads before they compare results.
 */
#include "framework/logging/LogMessage.h"
#include "framework/logging/LogSink.h"
#include "tests/framework/logging/RecordingSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using orvane::test::Journal;

// The messages of these tests are many; keep them off the test output.
class QuietStandardError : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved so that TearDown can put the real standard error back for the tests that follow.
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    void TearDown() override
    {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }

private:
    int saved_ = -1;
};

// A sink whose send blocks until the test opens a gate.
class GatedSink : public logging::LogSink {
public:
    explicit GatedSink(Journal* journal) : journal_(journal) {}

    // Reports that a delivery has begun, then holds it until open() is called. The flags are never
    // reset, so a gate serves once and later sends pass straight through.
    void send(int, const char*, const char*, int, const struct ::tm*, const char*, size_t) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        inside_ = true;
        changed_.notify_all();
        // Waiting releases the mutex, which open() needs to set the flag. The condition covers
        // spurious wakeups and a gate that was opened earlier.
        changed_.wait(lock, [this] { return open_; });
        journal_->mark("send");
    }
    void waitUntilSent() override { journal_->mark("wait"); }

    void waitUntilInside()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return inside_; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    Journal* journal_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool inside_ = false;
    bool open_ = false;
};

using LoggingThreads = QuietStandardError;

TEST_F(LoggingThreads, RemovalWaitsForARunningDelivery)
{
    Journal journal;
    GatedSink sink(&journal);
    logging::addLogSink(&sink);

    std::thread logger([] { logging::LogMessage("Orvane", 3, "native", 0).stream << "slow"; });
    // The removal must start while send is running; without this step it could win the race and
    // the sink would get nothing.
    sink.waitUntilInside();
    std::thread remover([&] {
        logging::removeLogSink(&sink);
        journal.mark("removed");
    });
    // Give a removal that does not wait every chance to get through first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sink.open();
    remover.join();
    logger.join();
    // If removal did not wait for the delivery, "removed" would stand before "send".
    EXPECT_EQ(journal.order(), (std::vector<std::string>{"send", "wait", "removed"}));
}

// Counts deliveries; cheap enough to be called from every thread at once.
class CountingSink : public logging::LogSink {
public:
    // Atomic counters, because the logging threads share this sink.
    void send(int, const char*, const char*, int, const struct ::tm*, const char*, size_t length) override
    {
        sends += 1;
        bytes += length;
    }
    void waitUntilSent() override { waits += 1; }
    std::atomic<int> sends{0};
    std::atomic<int> waits{0};
    std::atomic<size_t> bytes{0};
};

TEST_F(LoggingThreads, ManyThreadsLogWhileSinksComeAndGo)
{
    constexpr int kThreads = 8;
    constexpr int kMessages = 2000;
    CountingSink steady;
    CountingSink flicker;
    logging::addLogSink(&steady);

    std::atomic<bool> done{false};
    std::thread churn([&] {
        while (!done) {
            logging::addLogSink(&flicker);
            logging::removeLogSink(&flicker);
        }
    });
    std::vector<std::thread> loggers;
    for (int t = 0; t < kThreads; ++t)
        loggers.emplace_back([t] {
            for (int i = 0; i < kMessages; ++i)
                logging::LogMessage("Orvane", 3, "native", 0).stream << "thread " << t << " message " << i;
        });
    for (auto& thread : loggers)
        thread.join();
    // Set only after all loggers have finished, so the sink comes and goes during the whole run.
    done = true;
    churn.join();

    // The steady sink is registered throughout and must miss nothing: 8 threads with 2000 messages
    // each make 16000.
    EXPECT_EQ(steady.sends, kThreads * kMessages);
    EXPECT_EQ(steady.waits, kThreads * kMessages);
    // How many messages this sink catches depends on timing, but each send must have its wait: a
    // removal may not fall between the two.
    EXPECT_EQ(flicker.sends, flicker.waits);
    logging::removeLogSink(&steady);
}

}  // namespace
