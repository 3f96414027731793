/*
 * Runs calls and frames through a loaded engine and checks two outcomes: the text file that lists
 * the calls, and the objects that reach the collector. The record's path is looked up in the
 * process-wide configuration, which a scoped value sets and clears, while the stop count travels
 * in the store passed with "SetConfig". Tests that compare the record release the engine first, so
 * nothing can still add to the file while it is read.
 */
#include "tests/sdk/EngineTestSupport.h"

#include "framework/core/GEvent.h"
#include "project/files/ProjectDocument.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/ScopedText.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvane::test {
namespace {

// Looks at the newest item only, so it holds just while the command is the last thing received;
// the caller must not feed another frame before waiting on it.
bool stopped(const std::vector<Collector::Item>& items)
{
    return !items.empty() && std::dynamic_pointer_cast<Tarnel::CommandEvent>(items.back().object);
}

TEST(Recording, WritesEveryCallAndAsksToStopAfterTheSetNumberOfFrames)
{
    const std::string record = tempDir() + "/calls.txt";
    // Set before the engine is loaded, because the expected record starts with the version query,
    // which comes ahead of "SetConfig".
    const ScopedText recordFile(Tarnel::Config::Instance(), "OrvaneSDK.RecordFile", record);
    Tarnel::Config store;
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
    // Without this wait the third frame could be recorded before "send Stop", and the order
    // compared below would not be fixed.
    ASSERT_TRUE(collector.waitUntil(stopped));
    engine->processFrame(std::make_shared<TestFrame>(3, Tarnel::GImage()));
    ASSERT_TRUE(collector.waitForCount(3 * kResultsPerFrame + 1));

    const auto items = collector.items();
    ASSERT_EQ(items.size(), 3 * kResultsPerFrame + 1);
    // Counting from zero, this index is the item right after the results of the first two frames.
    auto stop = std::dynamic_pointer_cast<Tarnel::CommandEvent>(items[2 * kResultsPerFrame].object);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->cmd, "Stop");
    // The third frame is past the limit too, yet must not ask a second time.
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
    // Released before the check, so that a command sent after the last result would still be
    // counted.
    engine.reset();
    EXPECT_TRUE(collector.all<Tarnel::CommandEvent>().empty());
}

TEST(Recording, KeepsNothingOfTheCallsMadeWhileOff)
{
    const std::string record = tempDir() + "/calls.txt";
    Tarnel::Config store;
    auto engine = loadEngine();
    ASSERT_NE(engine, nullptr);
    engine->call("SetConfig", &store);
    engine->processFrame(std::make_shared<TestFrame>(1, Tarnel::GImage()));
    const ScopedText recordFile(Tarnel::Config::Instance(), "OrvaneSDK.RecordFile", record);
    // The path is picked up here: this second "SetConfig" is itself the first line of the record,
    // and the frame before it is absent.
    engine->call("SetConfig", &store);
    engine->processFrame(std::make_shared<TestFrame>(2, Tarnel::GImage()));
    engine.reset();
    EXPECT_EQ(readFile(record), "call SetConfig\nprocessFrame 2\n");
}

TEST(Recording, TheFileIsNamedByTheProgramNeverByAProject)
{
    // A project file naming a file of the user's: the store the project
    // reads it into is what the engine gets with "SetConfig".
    const std::string victim = tempDir() + "/victim.txt";
    const std::string project = tempDir() + "/site.orv";
    writeFile(project, "<project><OrvaneSDK><RecordFile value=\"" + victim + "\"/></OrvaneSDK></project>\n");
    Tarnel::Config store;
    ASSERT_EQ(ProjectDocument().readXml(store, project), ProjectFileForm::Xml);
    // Shows that the project's value did reach the store; otherwise the missing file below would
    // prove nothing.
    ASSERT_EQ(store.GetString("OrvaneSDK.RecordFile", ""), victim);
    auto engine = loadEngine();
    ASSERT_NE(engine, nullptr);
    engine->call("SetConfig", &store);
    engine->processFrame(std::make_shared<TestFrame>(1, Tarnel::GImage()));
    engine.reset();
    EXPECT_FALSE(std::filesystem::exists(victim));

    // Named by the program, a pipe in its place holds no call.
    const NamedPipe pipe(tempDir() + "/calls.pipe");
    const ScopedText recordFile(Tarnel::Config::Instance(), "OrvaneSDK.RecordFile", pipe.path());
    Tarnel::Config plain;
    EXPECT_TRUE(returnsWithin(
        [&] {
            // Loaded and released inside the timed call, so a wait while opening or closing the
            // record counts as well.
            auto recording = loadEngine();
            recording->call("SetConfig", &plain);
            recording->processFrame(std::make_shared<TestFrame>(1, Tarnel::GImage()));
        },
        pipe))
        << "a call waited on the pipe";
}

}  // namespace
}  // namespace orvane::test
