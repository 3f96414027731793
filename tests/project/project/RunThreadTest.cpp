#include "project/project/OrvaneProject.h"

#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using orvane::test::readFile;
using orvane::test::tempDir;
using namespace std::chrono_literals;

namespace {

const std::string stopLine = "MainWindow System Stop";

// Live frames (no image path) keep the picture the engine works on.
std::vector<SPtr<Tarnel::MapFrame>> flightFrames(int count)
{
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    // One picture shared by all frames keeps long flights small.
    const Tarnel::GImage picture(64, 48, 24);
    for (int i = 0; i < count; ++i) {
        auto frame = makeFrame(i, 100.0 + i, "", "C",
                               {108.9, 34.2 + i * 1e-4, 500, 5, 5, 10, 120, 10, -90, 0, 0, 1, 10, 1});
        frame->setImage(picture, 0);
        frames.push_back(frame);
    }
    return frames;
}

// A project whose engine writes down every call it gets.
struct RecordedProject {
    WindowCommands window;
    RecordingHandle receiver;
    std::string record = tempDir() + "/engine-calls.txt";
    OrvaneProject project;

    explicit RecordedProject(SPtr<ListDataset> dataset)
    {
        findStandInEngine();
        project._dataset = std::move(dataset);
        project.config().Insert("OrvaneSDK.RecordFile", record);
        project.setObjectHandle(&receiver);
    }
    int count(const std::string& text) const
    {
        const std::string calls = readFile(record);
        int n = 0;
        for (size_t at = calls.find(text); at != std::string::npos; at = calls.find(text, at + 1))
            ++n;
        return n;
    }
};

}  // namespace

TEST(RunThreadTest, ImageDatasetRunsToItsEndWithProgressAndOneStop)
{
    auto frames = flightFrames(3);
    RecordedProject fixture(std::make_shared<ListDataset>(frames));
    const auto started = std::chrono::steady_clock::now();
    fixture.project.start();
    ASSERT_TRUE(eventually([&] { return fixture.window.count(stopLine) == 1; }));
    // Passes are at least 10 ms apart: three frames and the end of data.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 30ms);
    EXPECT_EQ(fixture.window.lines(), (std::vector<std::string>{
                                          "MainWindow Progress.SetPercent 0.333333",
                                          "MainWindow Progress.SetPercent 0.666667",
                                          "MainWindow Progress.SetPercent 1.000000",
                                          stopLine,
                                      }));
    testing::internal::CaptureStderr();
    fixture.project.stop();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Orvane:3 Project processed in "), std::string::npos);

    std::vector<SPtr<Tarnel::GObject>> delivered;
    for (const auto& object : fixture.receiver.received())
        if (std::dynamic_pointer_cast<OrvaneFrame>(object))
            delivered.push_back(object);
    EXPECT_EQ(delivered, std::vector<SPtr<Tarnel::GObject>>(frames.begin(), frames.end()));
    EXPECT_EQ(fixture.count("call SetConfig"), 1);
    EXPECT_EQ(fixture.count("setObjectHandle"), 1);
    EXPECT_EQ(fixture.count("processFrame 0\nprocessFrame 1\nprocessFrame 2\n"), 1);
}

class MissingPartTest : public ::testing::TestWithParam<bool> {};

TEST_P(MissingPartTest, RunEndsAtOnceWithoutEngineOrDataset)
{
    const bool haveEngine = GetParam();
    if (haveEngine)
        findStandInEngine();
    WindowCommands window;
    OrvaneProject project;
    auto dataset = std::make_shared<ListDataset>(flightFrames(2));
    if (!haveEngine)
        project._dataset = dataset;
    testing::internal::CaptureStderr();
    project.start();
    ASSERT_TRUE(eventually([&] { return window.count(stopLine) == 1; }));
    project.stop();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Orvane:3 Process aborded since no SDK or Dataset loaded.\n"), std::string::npos) << log;
    EXPECT_EQ(window.lines(), std::vector<std::string>{stopLine});
    EXPECT_EQ(dataset->grabCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(EngineOrDataset, MissingPartTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NoDataset" : "NoEngine"; });

TEST(RunThreadTest, PauseHoldsTheRunAndStartResumesIt)
{
    auto dataset = std::make_shared<ListDataset>(flightFrames(3));
    RecordedProject fixture(dataset);
    fixture.project.pause();
    fixture.project.start();
    EXPECT_EQ(fixture.count("call SetConfig"), 0) << "a pause before any run only clears the flag";
    fixture.project.start();
    fixture.project.pause();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(dataset->grabbed, 0);
    EXPECT_TRUE(fixture.window.lines().empty());
    fixture.project.start();
    ASSERT_TRUE(eventually([&] { return fixture.window.count(stopLine) == 1; }));
    EXPECT_EQ(dataset->grabbed, 3);
    EXPECT_EQ(fixture.count("call SetConfig"), 1) << "the same engine instance went on";
}

TEST(RunThreadTest, StopEndsALiveRunAndItsClosingCommandFollows)
{
    auto dataset = std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{}, true);
    RecordedProject fixture(dataset);
    fixture.project.start();
    ASSERT_TRUE(eventually([&] { return dataset->grabCalls > 3; }));
    fixture.project.stop();
    const int calls = dataset->grabCalls;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(dataset->grabCalls, calls);
    EXPECT_EQ(fixture.window.lines(), std::vector<std::string>{stopLine}) << "no progress for live data";
}

TEST(RunThreadTest, ClosingCommandOfAReplacedRunLeavesTheNewRunGoing)
{
    auto dataset = std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{}, true);
    RecordedProject fixture(dataset);
    fixture.project.start();
    fixture.project.start();  // ends the first run, whose closing command is still on its way
    EXPECT_EQ(fixture.window.count(stopLine), 1);
    fixture.project.stop();  // the window's answer to that command
    const int calls = dataset->grabCalls;
    EXPECT_TRUE(eventually([&] { return dataset->grabCalls > calls + 3; })) << "the second run ended";
    fixture.project.stop();  // the user's stop
    EXPECT_EQ(fixture.window.count(stopLine), 2);
    const int after = dataset->grabCalls;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(dataset->grabCalls, after);
    EXPECT_EQ(fixture.count("call SetConfig"), 2);
}

TEST(RunThreadTest, EngineStopEventEndsTheRun)
{
    // Frames for ten seconds of feeding, so that a loaded machine, whose
    // engine thread may fall behind for a while, still stops before the end.
    auto dataset = std::make_shared<ListDataset>(flightFrames(1000));
    RecordedProject fixture(dataset);
    fixture.project.config().Insert("OrvaneSDK.StopAfter", "2");
    fixture.project.start();
    ASSERT_TRUE(eventually([&] { return fixture.window.count(stopLine) == 1; }));
    fixture.project.stop();  // the window's answer to the engine's stop
    EXPECT_LT(dataset->grabbed, 1000);
    EXPECT_EQ(fixture.window.count(stopLine), 2) << "the run's own closing command";
    EXPECT_GE(fixture.count("processFrame 1\n"), 1);
}

TEST(RunThreadTest, WithoutAWindowEveryStopEndsTheRun)
{
    findStandInEngine();
    auto dataset = std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{}, true);
    OrvaneProject project;
    project._dataset = dataset;
    project.start();
    project.start();  // the first run's closing command reaches no one
    ASSERT_TRUE(eventually([&] { return dataset->grabCalls > 3; }));
    project.stop();
    const int after = dataset->grabCalls;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(dataset->grabCalls, after) << "the stop was taken for the answer to a command nobody got";
}
