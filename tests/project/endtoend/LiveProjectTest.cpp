// A live project as a user runs one: the wizard saves a network project,
// the window opens it (through the dataset factory's "net" entry) while the
// frame sender program streams, frames show before the run starts, the run
// takes the newest of them, and stopping ends everything promptly.

#include "project/frame/OrvaneFrame.h"
#include "project/network/DatasetNetwork.h"
#include "project/project/OrvaneProject.h"
#include "tests/project/network/LoopbackPeer.h"
#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/LogLines.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <numeric>
#include <regex>
#include <sstream>

using orvane::test::readFile;
using orvane::test::tempDir;
using namespace std::chrono_literals;

namespace {

std::vector<std::uint64_t> processedIds(const std::string& record)
{
    std::vector<std::uint64_t> ids;
    std::istringstream in(readFile(record));
    const std::string prefix = "processFrame ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            ids.push_back(std::stoull(line.substr(prefix.size())));
    return ids;
}

std::vector<SPtr<OrvaneFrame>> framesIn(RecordingHandle& receiver)
{
    std::vector<SPtr<OrvaneFrame>> frames;
    for (const auto& object : receiver.received())
        if (auto frame = std::dynamic_pointer_cast<OrvaneFrame>(object))
            frames.push_back(frame);
    return frames;
}

// The counts of a live run's last line.
struct RunSummary {
    std::string line;
    std::uint64_t received = 0, mapped = 0, skipped = 0, notPlaced = 0, letGo = 0, queued = 0;
    std::uint64_t accounted() const { return mapped + skipped + notPlaced + letGo + queued; }
};

RunSummary summaryOf(orvane::test::LogLines& log)
{
    RunSummary summary;
    const std::vector<std::string> said = log.startingWith("Live run: ");
    EXPECT_EQ(said.size(), 1u);
    if (said.empty())
        return summary;
    summary.line = said.front();
    static const std::regex pattern("Live run: (\\d+) frames received, (\\d+) mapped, (\\d+) skipped, (\\d+) not "
                                    "placed by the engine, (\\d+) let go by the engine, (\\d+) still queued at "
                                    "Stop\\.");
    std::smatch match;
    EXPECT_TRUE(std::regex_match(summary.line, match, pattern)) << summary.line;
    if (match.size() != 7)
        return summary;
    summary.received = std::stoull(match[1]);
    summary.mapped = std::stoull(match[2]);
    summary.skipped = std::stoull(match[3]);
    summary.notPlaced = std::stoull(match[4]);
    summary.letGo = std::stoull(match[5]);
    summary.queued = std::stoull(match[6]);
    return summary;
}

}  // namespace

TEST(LiveProject, OpensStreamsRunsOnTheNewestFramesAndStopsPromptly)
{
    const int port = orvane::test::startFrameSender(FRAMESENDER_PROGRAM, "--kind jpeg --size 320x240 --fps 50");
    ASSERT_NE(port, 0);
    const std::string folder = tempDir() + "/live";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    {
        OrvaneProject wizard;
        wizard.projectName() = "flight";
        wizard.projectFolder() = folder;
        wizard.projectType() = "Internet";
        wizard.config().Insert("Dataset.IP", "127.0.0.1");
        wizard.config().Insert("Dataset.Port", std::to_string(port));
        ASSERT_TRUE(wizard.save(""));
    }

    findStandInEngine();
    WindowCommands window;
    RecordingHandle receiver;
    auto project = std::make_unique<OrvaneProject>();
    project->setObjectHandle(&receiver);
    ASSERT_TRUE(project->open(folder + "/flight.orv"));
    ASSERT_NE(std::dynamic_pointer_cast<DatasetNetwork>(project->dataset()), nullptr);
    EXPECT_EQ(project->config().GetString("SLAM.isOnline", ""), "2");
    EXPECT_EQ(project->config().GetString("Tessara.Thread", ""), "1");

    ASSERT_TRUE(eventually([&] { return framesIn(receiver).size() >= 5; })) << "live frames before the run";
    for (const auto& frame : framesIn(receiver)) {
        EXPECT_TRUE(frame->_imagePath.empty());
        EXPECT_EQ(frame->image(0, 0).cols, 320);
        Point3d lonLatAlt;
        EXPECT_TRUE(frame->lonLatAlt(lonLatAlt, 0));
    }

    const std::string record = tempDir() + "/engine-calls.txt";
    Tarnel::Config::Instance().Insert("OrvaneSDK.RecordFile", record);
    const std::uint64_t newestBeforeStart = framesIn(receiver).back()->_id;
    project->start();
    ASSERT_TRUE(eventually([&] { return processedIds(record).size() >= 5; }));

    const auto started = std::chrono::steady_clock::now();
    project->stop();
    project.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3200ms) << "stopping the run and the receive thread";

    const auto ids = processedIds(record);
    EXPECT_GE(ids.front(), newestBeforeStart) << "frames that arrived before the run are not replayed";
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_GT(ids[i], ids[i - 1]) << "each frame goes to the engine once, newest first";
    EXPECT_EQ(window.lines(), std::vector<std::string>{"MainWindow System Stop"}) << "no progress for live data";
}

// A live project open on a loopback peer that has taken its connection.
class LiveRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        findStandInEngine();
        ASSERT_TRUE(project_.open(orvane::test::writeNetworkProject(peer_.port(), "ProjectType = Internet\n")));
        ASSERT_TRUE(peer_.acceptGreeted());
    }

    orvane::test::LoopbackPeer peer_;
    WindowCommands window_;
    OrvaneProject project_;
};

// The stream begins while the project opens, before a window attaches to
// it: the first window to attach still gets every frame, in order.
TEST_F(LiveRun, FramesThatCameBeforeAWindowAttachedReachIt)
{
    constexpr std::uint64_t kFrames = 3;
    std::string packets;
    for (std::uint64_t i = 0; i < kFrames; ++i)
        packets += orvane::test::nadirRawPacket(double(i), static_cast<unsigned char>(i));
    ASSERT_TRUE(peer_.send(packets));
    ASSERT_TRUE(eventually([&] { return project_.liveProgress().received == kFrames; }));

    RecordingHandle receiver;
    project_.setObjectHandle(&receiver);
    ASSERT_TRUE(eventually([&] { return framesIn(receiver).size() >= kFrames; }))
        << framesIn(receiver).size() << " frames reached the window";
    std::vector<std::uint64_t> ids;
    for (const auto& frame : framesIn(receiver))
        ids.push_back(frame->_id);
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{0, 1, 2}));
}

// A burst of about a second of frames at 30 a second, all at once, while
// the run takes one frame a pass: every frame reaches the engine.
TEST_F(LiveRun, ABurstOfASecondOfFramesReachesTheEngineWhole)
{
    constexpr int kBurst = 30;
    const std::string record = tempDir() + "/engine-calls.txt";
    Tarnel::Config::Instance().Insert("OrvaneSDK.RecordFile", record);
    project_.start();
    // The run is under way once its engine has a frame.
    ASSERT_TRUE(peer_.send(orvane::test::nadirRawPacket(0, 0)));
    ASSERT_TRUE(eventually([&] { return processedIds(record).size() == 1; }));

    std::string burst;
    for (int i = 1; i <= kBurst; ++i)
        burst += orvane::test::nadirRawPacket(i, static_cast<unsigned char>(i));
    ASSERT_TRUE(peer_.send(burst));
    ASSERT_TRUE(eventually([&] { return processedIds(record).size() == kBurst + 1; }))
        << processedIds(record).size() << " frames reached the engine; " << project_.liveProgress().skipped
        << " skipped";
    std::vector<std::uint64_t> expected(kBurst + 1);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(processedIds(record), expected);
    EXPECT_EQ(project_.liveProgress().skipped, 0u);
    project_.stop();
}

// A burst far beyond what may wait for the run: the frames it skips may be
// skipped, but they are counted, shown with the live progress and logged.
// The engine may in turn drop frames it is handed when it falls behind (it
// says so in its own log): what the run accounts for is every frame received
// either handed to the engine or skipped, and the run's last line adds up.
TEST_F(LiveRun, CountsAndLogsTheFramesItSkips)
{
    constexpr int kFrames = 200;
    const std::string record = tempDir() + "/engine-calls.txt";
    Tarnel::Config::Instance().Insert("OrvaneSDK.RecordFile", record);
    orvane::test::LogLines log;
    ASSERT_TRUE(eventually([&] { return project_.liveProgress().link.startsWith("Connected to the stream"); }));
    project_.start();

    std::string burst;
    for (int i = 0; i < kFrames; ++i)
        burst += orvane::test::nadirRawPacket(i, static_cast<unsigned char>(i));
    ASSERT_TRUE(peer_.send(burst));
    ASSERT_TRUE(eventually([&] {
        const LiveProgress live = project_.liveProgress();
        return live.received == kFrames && processedIds(record).size() + live.skipped == kFrames;
    })) << "received " << project_.liveProgress().received << ", handed to the engine " << processedIds(record).size()
        << ", skipped " << project_.liveProgress().skipped;
    const LiveProgress live = project_.liveProgress();
    EXPECT_GT(live.skipped, 0u) << "the burst is far beyond what may wait for the run";
    EXPECT_TRUE(eventually([&] {
        return !log.containing(" live frames skipped: newer frames arrived before the engine could take them (")
                    .empty();
    })) << "skipped frames are logged while the run goes";
    project_.stop();
    const RunSummary summary = summaryOf(log);
    EXPECT_EQ(summary.received, std::uint64_t(kFrames));
    EXPECT_EQ(summary.skipped, live.skipped);
    EXPECT_LE(summary.mapped, processedIds(record).size());
    EXPECT_EQ(summary.accounted(), summary.received) << summary.line;
}

// An engine that falls behind lets the oldest of the frames it was given
// go, and keeps some queued when the run stops: the run's last line tells
// both, and its counts add up to the frames received.
TEST_F(LiveRun, AccountsForEveryFrameTheEngineLetGoOrStillHeld)
{
    constexpr std::uint64_t kFrames = 40;
    constexpr std::uint64_t kProcessed = 2;
    // The stand-in engine's queue holds this many live frames.
    constexpr std::uint64_t kEngineQueue = 16;
    const std::string record = tempDir() + "/engine-calls.txt";
    Tarnel::Config::Instance().Insert("OrvaneSDK.RecordFile", record);
    project_.config().Insert("OrvaneSDK.ProcessOnly", std::to_string(kProcessed));
    orvane::test::LogLines log;
    project_.start();
    // One at a time, each taken by the run before the next: none is skipped.
    for (std::uint64_t i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(peer_.send(orvane::test::nadirRawPacket(double(i), static_cast<unsigned char>(i))));
        ASSERT_TRUE(eventually([&] { return processedIds(record).size() == i + 1; })) << "frame " << i;
    }
    project_.stop();

    const RunSummary summary = summaryOf(log);
    EXPECT_EQ(summary.received, kFrames) << summary.line;
    EXPECT_EQ(summary.skipped, 0u) << summary.line;
    EXPECT_EQ(summary.mapped + summary.notPlaced, kProcessed) << summary.line;
    EXPECT_EQ(summary.letGo, kFrames - kProcessed - kEngineQueue) << summary.line;
    EXPECT_EQ(summary.queued, kEngineQueue) << summary.line;
    EXPECT_EQ(summary.accounted(), summary.received) << summary.line;
}

// A live frame without a GPS fix is not on the map: the run's end says so,
// also for a single one.
TEST_F(LiveRun, TellsTheFramesWithoutAPosition)
{
    const struct {
        std::vector<bool> fixes;
        std::string told;  // empty: no such line
    } cases[] = {
        {{true, false, true}, "1 of 3 live frames have no GPS position; they are not on the map."},
        {{true, true}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixes.size());
        orvane::test::LogLines log;
        project_.start();
        // One at a time, each done with by the engine before the next and
        // before the run ends.
        for (std::size_t i = 0; i < c.fixes.size(); ++i) {
            ASSERT_TRUE(peer_.send(orvane::test::nadirRawPacket(double(i), 9, c.fixes[i])));
            ASSERT_TRUE(eventually([&] {
                const LiveProgress live = project_.liveProgress();
                return live.engineCounted && live.mapped + live.notPlaced == i + 1;
            })) << "frame " << i;
        }
        project_.stop();
        const std::vector<std::string> said = log.containing(" live frames have no GPS position");
        if (c.told.empty())
            EXPECT_TRUE(said.empty()) << said.front();
        else
            EXPECT_EQ(said, std::vector<std::string>{c.told});
    }
}
