#include "tests/sdk/EngineTestSupport.h"

#include "framework/core/GEvent.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

bool stopped(const std::vector<Collector::Item>& items)
{
    return !items.empty() && std::dynamic_pointer_cast<Tarnel::CommandEvent>(items.back().object);
}

TEST(Recording, WritesEveryCallAndAsksToStopAfterTheSetNumberOfFrames)
{
    const std::string record = tempDir() + "/calls.txt";
    Tarnel::Config store;
    store.Insert("OrvaneSDK.RecordFile", record);
    store.Insert("OrvaneSDK.StopAfter", "2");
    Collector collector;

    auto engine = loadEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->version().empty());
    engine->call("AddLogSink", nullptr);
    engine->call("SetConfig", &store);
    engine->setObjectHandle(&collector);
    engine->processFrame(std::make_shared<TestFrame>(1, Tarnel::GImage()));
    engine->processFrame(std::make_shared<TestFrame>(2, Tarnel::GImage()));
    ASSERT_TRUE(collector.waitUntil(stopped));
    engine->processFrame(std::make_shared<TestFrame>(3, Tarnel::GImage()));
    ASSERT_TRUE(collector.waitForCount(3 * kResultsPerFrame + 1));

    const auto items = collector.items();
    ASSERT_EQ(items.size(), 3 * kResultsPerFrame + 1);
    auto stop = std::dynamic_pointer_cast<Tarnel::CommandEvent>(items[2 * kResultsPerFrame].object);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->cmd, "Stop");
    EXPECT_EQ(collector.all<Tarnel::CommandEvent>().size(), 1u);

    engine.reset();
    EXPECT_EQ(readFile(record),
              "version\n"
              "call AddLogSink\n"
              "call SetConfig\n"
              "setObjectHandle\n"
              "processFrame 1\n"
              "processFrame 2\n"
              "send Stop\n"
              "processFrame 3\n");
}

TEST(Recording, IsOffWithoutARecordFile)
{
    Tarnel::Config store;
    Collector collector;
    auto engine = loadEngine();
    ASSERT_NE(engine, nullptr);
    engine->call("SetConfig", &store);
    engine->setObjectHandle(&collector);
    for (std::uint64_t id = 1; id <= 3; ++id)
        engine->processFrame(std::make_shared<TestFrame>(id, Tarnel::GImage()));
    ASSERT_TRUE(collector.waitForCount(3 * kResultsPerFrame));
    engine.reset();
    EXPECT_TRUE(collector.all<Tarnel::CommandEvent>().empty());
}

TEST(Recording, KeepsNothingOfTheCallsMadeWhileOff)
{
    const std::string record = tempDir() + "/calls.txt";
    Tarnel::Config off;
    Tarnel::Config on;
    on.Insert("OrvaneSDK.RecordFile", record);
    auto engine = loadEngine();
    ASSERT_NE(engine, nullptr);
    engine->call("SetConfig", &off);
    engine->processFrame(std::make_shared<TestFrame>(1, Tarnel::GImage()));
    engine->call("SetConfig", &on);
    engine->processFrame(std::make_shared<TestFrame>(2, Tarnel::GImage()));
    engine.reset();
    EXPECT_EQ(readFile(record), "call SetConfig\nprocessFrame 2\n");
}

}  // namespace
}  // namespace orvane::test
