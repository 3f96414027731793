#include "project/project/OrvaneProject.h"

#include "project/frame/DecodeRun.h"
#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/RelocatedRun.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include "project/project/PassPacer.h"

#include <chrono>
#include <future>
#include <thread>

using orvane::test::ranAlone;
using orvane::test::readFile;
using orvane::test::rerunAlone;
using orvane::test::tempDir;
using namespace std::chrono_literals;

namespace {

const std::string stopLine = "MainWindow System Stop";

// Live frames (no image path) keep the picture the engine works on.
std::vector<SPtr<Tarnel::MapFrame>> flightFrames(int count)
{
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    for (int i = 0; i < count; ++i) {
        auto frame = makeFrame(i, 100.0 + i, "", "C",
                               {108.9, 34.2 + i * 1e-4, 500, 5, 5, 10, 120, 10, -90, 0, 0, 1, 10, 1});
        frame->setImage(Tarnel::GImage(64, 48, 24), 0);
        frames.push_back(frame);
    }
    return frames;
}

// Flight frames whose first grab waits until the gate opens, so the run
// cannot get ahead of the test however the threads are scheduled.
SPtr<ListDataset> gatedFlight(int count, std::promise<void>& gate)
{
    auto dataset = std::make_shared<ListDataset>(flightFrames(count));
    std::shared_future<void> opened = gate.get_future().share();
    dataset->beforeGrab = [opened](int call) {
        if (call == 1)
            opened.wait();
    };
    return dataset;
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
        project.setDataset(std::move(dataset));
        Tarnel::Config::Instance().Insert("OrvaneSDK.RecordFile", record);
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

// The frames without a position are not on the map: the log says so once,
// also for a single one, and how many the engine mapped, when the run ends.
TEST(RunThreadTest, TheLogTellsThePhotosWithoutAPositionAndThoseMapped)
{
    const struct {
        std::vector<int> withoutFix;
        std::string told;  // empty: no such line
    } cases[] = {
        {{1, 3}, "Orvane:3 2 of 5 photos have no GPS position; they are not on the map.\n"},
        {{2}, "Orvane:3 1 of 5 photos have no GPS position; they are not on the map.\n"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withoutFix.size());
        auto frames = flightFrames(5);
        // No fix, as the wizard records a photo without one.
        for (int i : c.withoutFix)
            for (int sigma : {3, 4, 5})
                std::static_pointer_cast<OrvaneFrame>(frames[i])->_gpsAttitude[sigma] = 1e100;
        RecordedProject fixture(std::make_shared<ListDataset>(frames));
        testing::internal::CaptureStderr();
        fixture.project.start();
        const bool ended = eventually([&] { return fixture.window.count(stopLine) == 1; });
        fixture.project.stop();
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ended);
        const auto lines = [&log](const std::string& line) {
            int n = 0;
            for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
                ++n;
            return n;
        };
        const std::string mapped = "Orvane:3 " + std::to_string(5 - c.withoutFix.size()) + " of 5 photos mapped.\n";
        if (c.told.empty())
            EXPECT_EQ(lines(" photos have no GPS position"), 0) << log;
        else
            EXPECT_EQ(lines(c.told), 1) << log;
        EXPECT_EQ(lines(mapped), 1) << log;
    }
}

// The time a run took leaves out the time it was paused: from the pause to
// the resume, both as the window asked them.
TEST(RunThreadTest, TheProcessedTimeLeavesOutThePause)
{
    std::promise<void> gate;
    auto dataset = gatedFlight(2, gate);
    RecordedProject fixture(dataset);
    const auto began = std::chrono::steady_clock::now();
    fixture.project.start();
    fixture.project.pause();
    const auto paused = std::chrono::steady_clock::now();
    gate.set_value();
    EXPECT_TRUE(holdsFor(1s, [&] { return dataset->grabbed <= 1; })) << "paused passes take no frame";
    const auto resumed = std::chrono::steady_clock::now();
    fixture.project.start();
    ASSERT_TRUE(eventually([&] { return fixture.window.count(stopLine) == 1; }));
    testing::internal::CaptureStderr();
    fixture.project.stop();
    const auto ended = std::chrono::steady_clock::now();
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string said = "Project processed in ";
    const size_t at = log.find(said);
    ASSERT_NE(at, std::string::npos) << log;
    const double seconds = std::stod(log.substr(at + said.size()));
    const std::chrono::duration<double> running = (ended - began) - (resumed - paused);
    // Six significant digits.
    EXPECT_LE(seconds, running.count() * (1 + 1e-5)) << log;
}

class MissingPartTest : public ::testing::TestWithParam<bool> {};

TEST_P(MissingPartTest, RunEndsAtOnceWithoutEngineOrDataset)
{
    const bool haveEngine = GetParam();
    // Without the engine: in a copy of the test program away from the one
    // beside it, started from a process that has not loaded the engine.
    if (!haveEngine && (rerunAlone() || ranAlone()))
        return;
    if (haveEngine)
        findStandInEngine();
    WindowCommands window;
    OrvaneProject project;
    auto dataset = std::make_shared<ListDataset>(flightFrames(2));
    if (!haveEngine)
        project.setDataset(dataset);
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
    std::promise<void> gate;
    auto dataset = gatedFlight(3, gate);
    RecordedProject fixture(dataset);
    fixture.project.pause();
    fixture.project.start();
    EXPECT_EQ(fixture.count("call SetConfig"), 0) << "a pause before any run only clears the flag";
    fixture.project.start();
    ASSERT_TRUE(eventually([&] { return dataset->grabCalls == 1; }));
    fixture.project.pause();
    gate.set_value();
    EXPECT_TRUE(holdsFor(100ms, [&] { return dataset->grabCalls == 1; })) << "paused passes take no frame";
    EXPECT_EQ(fixture.window.count(stopLine), 0);
    fixture.project.start();
    ASSERT_TRUE(eventually([&] { return fixture.window.count(stopLine) == 1; }));
    EXPECT_EQ(dataset->grabbed, 3);
    EXPECT_EQ(fixture.count("call SetConfig"), 1) << "the same engine instance went on";
}

// The stop that joined the run thread logs the time the run took.
bool stopJoins(OrvaneProject& project)
{
    testing::internal::CaptureStderr();
    project.stop();
    return testing::internal::GetCapturedStderr().find("Project processed in ") != std::string::npos;
}

TEST(RunThreadTest, StopEndsALiveRunAndItsClosingCommandFollows)
{
    auto dataset = std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{}, true);
    RecordedProject fixture(dataset);
    fixture.project.start();
    ASSERT_TRUE(eventually([&] { return dataset->grabCalls > 3; }));
    EXPECT_TRUE(stopJoins(fixture.project));
    EXPECT_EQ(fixture.window.lines(), std::vector<std::string>{stopLine}) << "no progress for live data";
}

// A photo is being read when Stop comes: the decodes of the run thread are
// told to stop, so Stop returns at once however long the picture would
// take to decode.
TEST(RunThreadTest, StopReachesTheDecodeOfThePhotoBeingRead)
{
    auto dataset = std::make_shared<ListDataset>(flightFrames(3));
    std::promise<void> reading;
    std::atomic<bool> stopSeen{false};
    dataset->beforeGrab = [&](int call) {
        if (call != 1)
            return;
        reading.set_value();
        stopSeen = eventually([] { return DecodeRun::stopRequested(); });
    };
    RecordedProject fixture(dataset);
    fixture.project.start();
    reading.get_future().wait();
    EXPECT_TRUE(stopJoins(fixture.project));
    EXPECT_TRUE(stopSeen);
}

TEST(RunThreadTest, ClosingCommandOfAReplacedRunLeavesTheNewRunGoing)
{
    auto dataset = std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{}, true);
    RecordedProject fixture(dataset);
    fixture.project.start();
    fixture.project.start();  // ends the first run, whose closing command is still on its way
    EXPECT_EQ(fixture.window.count(stopLine), 1);
    EXPECT_FALSE(stopJoins(fixture.project)) << "the window's answer to that command";
    const int calls = dataset->grabCalls;
    EXPECT_TRUE(eventually([&] { return dataset->grabCalls > calls + 3; })) << "the second run ended";
    EXPECT_TRUE(stopJoins(fixture.project)) << "the user's stop";
    EXPECT_EQ(fixture.window.count(stopLine), 2);
    EXPECT_EQ(fixture.count("call SetConfig"), 2);
}

TEST(RunThreadTest, EngineStopEventEndsTheRun)
{
    // Live, so the run never ends by itself: its first closing command can
    // only come from the engine's event.
    auto dataset = std::make_shared<ListDataset>(flightFrames(50), true);
    RecordedProject fixture(dataset);
    fixture.project.config().Insert("OrvaneSDK.StopAfter", "2");
    fixture.project.start();
    ASSERT_TRUE(eventually([&] { return fixture.window.count(stopLine) == 1; }));
    EXPECT_GE(fixture.count("processFrame 1\n"), 1);
    EXPECT_TRUE(stopJoins(fixture.project)) << "the window's answer to the engine's stop";
    EXPECT_EQ(fixture.window.count(stopLine), 2) << "the run's own closing command";
}

TEST(RunThreadTest, WithoutAWindowEveryStopEndsTheRun)
{
    findStandInEngine();
    auto dataset = std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{}, true);
    OrvaneProject project;
    project.setDataset(dataset);
    project.start();
    project.start();  // the first run's closing command reaches no one
    ASSERT_TRUE(eventually([&] { return dataset->grabCalls > 3; }));
    EXPECT_TRUE(stopJoins(project)) << "the stop was taken for the answer to a command nobody got";
}

// A window that answers the closing command at once, on the thread that
// sends it, must not make the run thread join itself.
TEST(RunThreadTest, StopOnTheRunThreadOnlyAsksTheRunToEnd)
{
    findStandInEngine();
    OrvaneProject* running = nullptr;
    WindowCommands window([&running](const std::string& line) {
        if (line == stopLine && running)
            running->stop();
    });
    OrvaneProject project;
    running = &project;
    project.setDataset(std::make_shared<ListDataset>(flightFrames(3)));
    project.start();
    ASSERT_TRUE(eventually([&] { return window.count(stopLine) >= 1; }));
    EXPECT_TRUE(stopJoins(project));
}

TEST(RunThreadTest, PassesBeginAPassTimeAfterThePreviousOneReallyBegan)
{
    // A sleep that ends late, as on a loaded machine.
    std::vector<PassPacer::Clock::time_point> dues;
    std::vector<PassPacer::Clock::time_point> woke;
    PassPacer pacer(10ms, [&](PassPacer::Clock::time_point due) {
        dues.push_back(due);
        std::this_thread::sleep_until(due + 4ms);
        woke.push_back(PassPacer::Clock::now());
    });
    for (int pass = 0; pass < 20; ++pass)
        pacer.waitForPass();
    ASSERT_EQ(dues.size(), 20u);
    for (size_t i = 1; i < dues.size(); ++i)
        EXPECT_GE(dues[i], woke[i - 1] + 10ms) << "pass " << i << " was due before its predecessor began + 10 ms";
}
