// The receive thread against a peer on the loopback address, with raw
// payloads only (no toolkit threads), so it also runs under ThreadSanitizer.

#include "framework/dataset/DatasetFactory.h"
#include "project/network/DatasetNetwork.h"
#include "project/network/FrameTakenEvent.h"
#include "project/project/OrvaneProject.h"
#include "tests/project/decoder/EncodedStream.h"
#include "tests/project/network/FrameCollector.h"
#include "tests/project/network/LoopbackPeer.h"
#include "tests/support/LogLines.h"
#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/TestEnv.h"
#include "tools/framesender/FramePacketWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = orvane::framestream;
using orvane::test::FrameCollector;
using orvane::test::LogLines;
using orvane::test::LoopbackPeer;
using orvane::test::RefusingPort;
using orvane::test::writeNetworkProject;
using Clock = std::chrono::steady_clock;

namespace {

// A 4 x 2 raw picture whose bytes all carry `shade`, with the header
// fields a frame takes.
std::string rawPacket(double time, unsigned char shade, fs::ByteOrder order = fs::ByteOrder::Little)
{
    fs::FrameFields fields;
    fields.time = time;
    fields.latitude = 47.5;
    fields.longitude = 8.25;
    fields.altitude = 510;
    fields.height = 90;
    fields.roll = 2;
    fields.pitch = -80;
    fields.yaw = 45;
    fields.kind = fs::PayloadKind::Raw;
    fields.width = 4;
    fields.heightPixels = 2;
    fields.cameraName = "CAM";
    return fs::framePacket(fields, std::string(4 * 2 * 3, char(shade)), order);
}

// A dataset receiving from a loopback peer.
struct LoopbackStream {
    void open()
    {
        ASSERT_NE(peer.port(), 0);
        dataset.setObjectHandle(&frames);
        ASSERT_TRUE(dataset.open(writeNetworkProject(peer.port())));
        ASSERT_TRUE(peer.acceptGreeted());
    }

    // Declared before the dataset, so the receive thread stops first.
    FrameCollector frames;
    LoopbackPeer peer;
    DatasetNetwork dataset;
};

class StreamTest : public ::testing::Test, protected LoopbackStream {};

}  // namespace

TEST_F(StreamTest, GreetsWithItsNameLine)
{
    ASSERT_NE(peer.port(), 0);
    ASSERT_TRUE(dataset.open(writeNetworkProject(peer.port())));
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(peer.receive(std::string("DatasetNetwork\n").size()), "DatasetNetwork\n");
}

TEST_F(StreamTest, ReadsThePeerAddressFromAnXmlProject)
{
    const std::string path = orvane::test::tempDir() + "/live.orv";
    orvane::test::writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project>\n"
                                  "    <Dataset>\n        <IP value=\"127.0.0.1\"/>\n"
                                  "        <Port value=\"" + std::to_string(peer.port()) + "\"/>\n"
                                  "    </Dataset>\n</project>\n");
    ASSERT_TRUE(dataset.open(path));
    EXPECT_TRUE(peer.acceptGreeted());
}

TEST_F(StreamTest, ReconnectsAfterThePeerCloses)
{
    open();
    ASSERT_TRUE(peer.send(rawPacket(1, 10)));
    ASSERT_EQ(frames.waitFor(1).size(), 1u);
    peer.hangUp();
    ASSERT_TRUE(peer.acceptGreeted());
    ASSERT_TRUE(peer.send(rawPacket(2, 20)));
    const auto received = frames.waitFor(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1]->_timestamp, 2.0);
}

TEST_F(StreamTest, BothByteOrdersGiveTheSameFrame)
{
    open();
    ASSERT_TRUE(peer.send(rawPacket(7, 99, fs::ByteOrder::Little) + rawPacket(7, 99, fs::ByteOrder::Big)));
    const auto received = frames.waitFor(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0]->_timestamp, received[1]->_timestamp);
    EXPECT_EQ(received[0]->_gpsAttitude, received[1]->_gpsAttitude);
    EXPECT_EQ(received[0]->_cameraName, "CAM_4_2");
    EXPECT_EQ(received[1]->_cameraName, "CAM_4_2");
    const Tarnel::GImage a = received[0]->image(0, 0), b = received[1]->image(0, 0);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.data), a.byteSize()),
              std::string(reinterpret_cast<const char*>(b.data), b.byteSize()));
    EXPECT_EQ(received[0]->_gpsAttitude,
              (GpsAttitudeVector{8.25, 47.5, 510, 5, 5, 10, 90, 10, -80, 45, 2, 10, 10, 10}));
}

TEST_F(StreamTest, SkipsBadMagicAndZeroSizeHeaders)
{
    open();
    std::string badMagic = rawPacket(1, 1);
    badMagic[1] = 'X';
    const std::string zeroSize = fs::framePacket(fs::FrameFields{}, std::string(), fs::ByteOrder::Big);
    ASSERT_TRUE(peer.send(badMagic + zeroSize + rawPacket(3, 30)));
    const auto received = frames.waitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->_id, 0u);
    EXPECT_EQ(received[0]->_timestamp, 3.0);
}

TEST_F(StreamTest, AnOversizedPayloadDropsTheConnection)
{
    open();
    fs::FrameFields fields;
    fields.kind = fs::PayloadKind::Raw;
    const fs::Header attack = fs::writeFrameHeader(fields, 0x7FFFFFFF, fs::ByteOrder::Little);
    ASSERT_TRUE(peer.send(std::string(reinterpret_cast<const char*>(attack.data()), attack.size())));
    EXPECT_TRUE(peer.receiverClosed());
    ASSERT_TRUE(peer.acceptGreeted());
    ASSERT_TRUE(peer.send(rawPacket(4, 40)));
    const auto received = frames.waitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->_timestamp, 4.0);
}

TEST_F(StreamTest, APacketCutByADropIsDiscarded)
{
    open();
    const std::string cut = rawPacket(5, 50);
    ASSERT_TRUE(peer.send(cut.substr(0, cut.size() - 5)));
    peer.hangUp();
    ASSERT_TRUE(peer.acceptGreeted());
    ASSERT_TRUE(peer.send(rawPacket(6, 60)));
    const auto received = frames.waitFor(2, std::chrono::milliseconds(1500));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->_timestamp, 6.0);
    EXPECT_EQ(received[0]->image(0, 0).data[0], 60);
}

// The receiver learns which frames the run takes to map (those get a
// marker), from a record that holds no picture.
TEST_F(StreamTest, GrabFrameTakesTheNewestOnceAndTellsTheReceiver)
{
    open();
    ASSERT_TRUE(peer.send(rawPacket(1, 1) + rawPacket(2, 2) + rawPacket(3, 3)));
    ASSERT_EQ(frames.waitFor(3).size(), 3u);
    const SPtr<Tarnel::MapFrame> newest = dataset.grabFrame();
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->_id, 2u);
    EXPECT_FALSE(dataset.grabFrame());

    const std::vector<SPtr<Tarnel::GObject>> told = frames.others();
    ASSERT_EQ(told.size(), 1u);
    const auto taken = std::dynamic_pointer_cast<FrameTakenEvent>(told[0]);
    ASSERT_TRUE(taken);
    const auto arrived = frames.waitFor(3)[2];
    EXPECT_EQ(taken->frame->_id, 2u);
    EXPECT_EQ(taken->frame->_timestamp, 3.0);
    EXPECT_EQ(taken->frame->_gpsAttitude, arrived->_gpsAttitude);
    EXPECT_EQ(taken->frame->_cameraName, "CAM_4_2");
    EXPECT_TRUE(taken->frame->loadedImage().empty());
    EXPECT_FALSE(arrived->loadedImage().empty()) << "the taken frame keeps its picture for the engine";
}

TEST(DatasetNetworkStop, IsPromptWhateverTheThreadWaitsFor)
{
    const auto stopTime = [](std::uint16_t port, LoopbackPeer* peer) {
        auto live = std::make_unique<DatasetNetwork>();
        EXPECT_TRUE(live->open(writeNetworkProject(port)));
        if (peer) {
            EXPECT_TRUE(peer->acceptGreeted());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Clock::time_point start = Clock::now();
        live.reset();
        return Clock::now() - start;
    };
    LoopbackPeer silent;
    EXPECT_LT(stopTime(silent.port(), &silent), std::chrono::milliseconds(3200)) << "reading";
    const RefusingPort refused;
    EXPECT_LT(stopTime(refused.port(), nullptr), std::chrono::milliseconds(3200)) << "reconnecting";
}

TEST(DatasetNetworkStop, AFailedOpenStartsNoThread)
{
    DatasetNetwork dataset;
    EXPECT_FALSE(dataset.open(orvane::test::tempDir() + "/missing.orv"));
    const Clock::time_point start = Clock::now();
    dataset.stop();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

TEST_F(StreamTest, OpeningAgainMovesToTheNewAddress)
{
    open();
    LoopbackPeer other;
    ASSERT_TRUE(dataset.open(writeNetworkProject(other.port())));
    EXPECT_TRUE(peer.receiverClosed());
    ASSERT_TRUE(other.acceptGreeted());
    ASSERT_TRUE(other.send(rawPacket(8, 80)));
    ASSERT_EQ(frames.waitFor(1).size(), 1u);
}

TEST(DatasetNetworkFactory, MakesTheLiveDatasetForNet)
{
    const SPtr<Tarnel::Dataset> made = Tarnel::DatasetFactory::Instance().Create("stream.net");
    const auto live = std::dynamic_pointer_cast<DatasetNetwork>(made);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->type(), "DatasetNetwork");
    EXPECT_TRUE(live->isOpened());
    EXPECT_TRUE(live->isOnline());
    EXPECT_FALSE(live->grabFrame());
}

// The lines that tell the state of the link.
std::vector<std::string> linkLines(LogLines& log)
{
    return log.containing("stream at 127.0.0.1:");
}

// The link state the dataset reports at the moment each link line is logged,
// on the thread that logs it: whoever reads the line may ask for the state.
class LinkStateAtEachLine : public logging::LogSink {
public:
    explicit LinkStateAtEachLine(DatasetNetwork& dataset) : dataset_(dataset) { logging::addLogSink(this); }
    ~LinkStateAtEachLine() override { logging::removeLogSink(this); }

    void send(int, const char*, const char*, int, const struct ::tm*, const char* message, size_t length) override
    {
        const std::string line(message, length);
        if (line.find("stream at 127.0.0.1:") == std::string::npos)
            return;
        const std::string state = dataset_.liveStatus().link.toStdString();
        std::lock_guard<std::mutex> lock(mutex_);
        states_.push_back(state);
    }
    std::vector<std::string> states()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return states_;
    }

private:
    DatasetNetwork& dataset_;
    std::mutex mutex_;
    std::vector<std::string> states_;
};

// The user must see whether the stream is there: each change of the link is
// logged and kept for the status bar, in the words logged.
TEST(DatasetNetworkLink, TellsWhenItWaitsConnectsAndLosesTheStream)
{
    {
        LogLines log;
        const RefusingPort refused;
        DatasetNetwork dataset;
        ASSERT_TRUE(dataset.open(writeNetworkProject(refused.port())));
        const std::string waiting = "Waiting for the stream at 127.0.0.1:" + std::to_string(refused.port()) + ".";
        ASSERT_TRUE(eventually([&] { return dataset.liveStatus().link.toStdString() == waiting; }));
        EXPECT_TRUE(holdsFor(std::chrono::milliseconds(500),
                             [&] { return dataset.liveStatus().link.toStdString() == waiting; }))
            << "the link stays waiting while nobody answers";
        EXPECT_EQ(linkLines(log), std::vector<std::string>{waiting}) << "retries are not logged again";
    }

    LogLines log;
    LoopbackPeer peer;
    DatasetNetwork dataset;
    LinkStateAtEachLine stateAtLine(dataset);
    const std::string at = "127.0.0.1:" + std::to_string(peer.port());
    const std::vector<std::string> expected = {"Waiting for the stream at " + at + ".", "Connected to the stream at " + at + ".",
                                               "The stream at " + at + " dropped; waiting for it again.",
                                               "Connected to the stream at " + at + "."};
    ASSERT_TRUE(dataset.open(writeNetworkProject(peer.port())));
    ASSERT_TRUE(peer.acceptGreeted());
    ASSERT_TRUE(eventually([&] { return linkLines(log).size() == 2; }));
    // The state is stored before the line is logged, so it is there already.
    EXPECT_EQ(dataset.liveStatus().link.toStdString(), expected[1]);
    peer.hangUp();
    ASSERT_TRUE(peer.acceptGreeted());
    // After a connection that brought nothing, the next one is told of once
    // it brings the stream.
    ASSERT_TRUE(peer.send(rawPacket(1, 10)));
    ASSERT_TRUE(eventually([&] { return dataset.liveStatus().link.toStdString() == expected.back() &&
                                        linkLines(log).size() == 4; }));
    EXPECT_EQ(linkLines(log), expected);
    EXPECT_EQ(stateAtLine.states(), expected) << "the state is stored before it is told";
}

// A port outside 1-65535 in a project file must not be bent into another
// port (70000 would be 4464 in 16 bits): the dataset refuses to open, and
// says why.
TEST(DatasetNetworkLink, RefusesAProjectFileWhosePortIsNoPort)
{
    struct Case {
        const char* port;
        bool opens;
    };
    const Case cases[] = {{"70000", false}, {"-1", false}, {"abc", false}, {"0", false}, {"65536", false},
                          {"", false},      {"1", true},   {"65535", true}, {" 1212 ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("port \"") + c.port + "\"");
        LogLines log;
        const std::string path = orvane::test::tempDir() + "/port.orv";
        orvane::test::writeFile(path, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project>\n"
                                                  "    <Dataset>\n        <IP value=\"127.0.0.1\"/>\n"
                                                  "        <Port value=\"") +
                                          c.port + "\"/>\n    </Dataset>\n</project>\n");
        DatasetNetwork dataset;
        EXPECT_EQ(dataset.open(path), c.opens);
        const std::vector<std::string> said = log.startingWith("The project " + path + " names the port");
        EXPECT_EQ(said.size(), c.opens ? 0u : 1u);
        dataset.stop();
    }
}

// A peer on the live port that answers with something else than the frame
// stream is named once; its further connections are counted in the status,
// not logged, whether it closes after its answer, keeps sending, or keeps
// the connection and falls silent.
TEST(DatasetNetworkLink, NamesAPeerThatSendsNoFrameStreamOnce)
{
    const std::string http = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\n\r\n<html></html>";
    std::string junk;
    while (junk.size() < 100 * 1024)
        junk += "no frames here, only noise ";
    struct Case {
        const char* what;
        std::string answer;
        bool peerCloses;
        int connections;
    };
    const Case cases[] = {
        {"HTTP, then closed", http, true, 3},
        {"junk, kept coming", junk, false, 3},
        {"HTTP, then silent", http, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogLines log;
        LoopbackPeer peer;
        DatasetNetwork dataset;
        ASSERT_TRUE(dataset.open(writeNetworkProject(peer.port())));
        for (int i = 0; i < c.connections; ++i) {
            ASSERT_TRUE(peer.acceptGreeted());
            ASSERT_TRUE(peer.send(c.answer));
            if (c.peerCloses)
                peer.hangUp();
            else
                ASSERT_TRUE(peer.receiverClosed()) << "the receiver ends a connection that brings no stream";
        }
        const std::string sends = "The peer at 127.0.0.1:" + std::to_string(peer.port()) +
                                  " does not send a frame stream";
        const std::string named = sends + ".";
        const std::string counted =
            c.connections == 1 ? named : sends + " (" + std::to_string(c.connections) + " connections in a row).";
        EXPECT_TRUE(eventually(
            [&] { return log.count(named) > 0 && dataset.liveStatus().link.toStdString() == counted; }))
            << dataset.liveStatus().link.toStdString();
        EXPECT_EQ(linkLines(log).size(), 2u) << "waiting and connected, once each";
        EXPECT_EQ(log.count(named), 1);
        dataset.stop();
    }
}

// A peer that takes every connection and drops it at once: the receiver
// waits longer after each such drop, so the peer sees a handful of
// connections in the time that took hundreds of thousands, and the log tells
// of the first drop only.
TEST(DatasetNetworkLink, BacksOffFromAPeerThatDropsEveryConnection)
{
    LogLines log;
    LoopbackPeer peer;
    DatasetNetwork dataset;
    ASSERT_TRUE(dataset.open(writeNetworkProject(peer.port())));
    int connections = 0;
    // Slowness of the machine can only lower the count.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(1500);
    for (Clock::time_point now; (now = Clock::now()) < end;) {
        if (!peer.accept(std::chrono::duration_cast<std::chrono::milliseconds>(end - now) +
                         std::chrono::milliseconds(1)))
            continue;
        ++connections;
        peer.hangUp();
    }
    EXPECT_GE(connections, 2);
    EXPECT_LE(connections, 8);
    const std::string at = "the stream at 127.0.0.1:" + std::to_string(peer.port());
    const std::string dropped = "The stream at 127.0.0.1:" + std::to_string(peer.port());
    ASSERT_TRUE(eventually([&] {
        return dataset.liveStatus().link.toStdString() ==
               dropped + " dropped " + std::to_string(connections) + " times in a row; waiting for it again.";
    })) << dataset.liveStatus().link.toStdString();
    EXPECT_EQ(linkLines(log), (std::vector<std::string>{"Waiting for " + at + ".", "Connected to " + at + ".",
                                                        dropped + " dropped; waiting for it again."}));
}

namespace {

// The stream's bytes cut as a peer sends them: whole access units, one NAL
// unit, or 1400 bytes a packet.
enum class Cut { Units, NalUnits, Bytes1400 };

std::vector<std::string> payloadsOf(const orvane::test::EncodedStream& stream, Cut cut)
{
    std::vector<std::string> payloads;
    const std::string& bytes = stream.bytes;
    if (cut == Cut::Units) {
        for (std::size_t i = 0; i < stream.unitStarts.size(); ++i)
            payloads.push_back(stream.unit(i));
    } else if (cut == Cut::Bytes1400) {
        for (std::size_t at = 0; at < bytes.size(); at += 1400)
            payloads.push_back(bytes.substr(at, 1400));
    } else {
        std::vector<std::size_t> starts;
        for (std::size_t at = bytes.find(std::string("\0\0\1", 3)); at != std::string::npos;
             at = bytes.find(std::string("\0\0\1", 3), at + 3))
            starts.push_back(at > 0 && bytes[at - 1] == 0 ? at - 1 : at);
        starts.push_back(bytes.size());
        for (std::size_t i = 0; i + 1 < starts.size(); ++i)
            payloads.push_back(bytes.substr(starts[i], starts[i + 1] - starts[i]));
    }
    return payloads;
}

}  // namespace

// A stream of 320 x 240 pictures with B frames, which the decoder holds
// back for reordering.
constexpr std::size_t kReorderedPictures = 30;

void makeReorderedStream(orvane::test::EncodedStream& stream)
{
    std::string error;
    orvane::test::EncodeOptions options;
    options.bFrames = 3;
    ASSERT_TRUE(orvane::test::makeEncodedStream("quiet", "testsrc2=size=320x240:rate=25", int(kReorderedPictures),
                                                stream, error, options))
        << error;
    ASSERT_NE(std::count(stream.unitTypes.begin(), stream.unitTypes.end(), 'B'), 0) << "a stream with B frames";
}

std::string h264Packets(const orvane::test::EncodedStream& stream, Cut cut)
{
    std::string packets;
    fs::FrameFields fields;
    fields.kind = fs::PayloadKind::H264;
    fields.cameraName = "CAM";
    for (const std::string& payload : payloadsOf(stream, cut))
        packets += fs::framePacket(fields, payload, fs::ByteOrder::Little);
    return packets;
}

std::size_t framesOfWidth(const std::vector<SPtr<OrvaneFrame>>& arrived, int width)
{
    return std::size_t(std::count_if(arrived.begin(), arrived.end(),
                                     [&](const SPtr<OrvaneFrame>& frame) { return frame->image(0, 0).cols == width; }));
}

std::size_t framesOfWidth(FrameCollector& frames, int width)
{
    return framesOfWidth(frames.arrived(), width);
}

// Small (4 x 2) raw pictures while it lives, each sent once the receiver
// has the one before (`arrived` counts what it has): a stream that is never
// quiet for as long as a picture's interval, paced by the receiver instead
// of a clock.
class KeepSending {
public:
    KeepSending(LoopbackPeer& peer, std::function<std::size_t()> arrived)
        : thread_([this, &peer, arrived = std::move(arrived)] {
              for (int picture = 0; sending_; ++picture) {
                  const std::size_t before = arrived();
                  if (!peer.send(rawPacket(picture, 10)) ||
                      !eventually([&] { return !sending_ || arrived() > before; }))
                      return;
              }
          })
    {
    }
    ~KeepSending()
    {
        sending_ = false;
        thread_.join();
    }

private:
    std::atomic<bool> sending_{true};
    std::thread thread_;
};

// Runs `each` on a fresh loopback stream for every way a peer may cut the
// reordered stream into packets, with those packets.
void forEveryCut(const std::function<void(LoopbackStream&, const std::string& packets)>& each)
{
    orvane::test::EncodedStream stream;
    ASSERT_NO_FATAL_FAILURE(makeReorderedStream(stream));
    for (const Cut cut : {Cut::Units, Cut::NalUnits, Cut::Bytes1400}) {
        SCOPED_TRACE(int(cut));
        LoopbackStream receiving;
        ASSERT_NO_FATAL_FAILURE(receiving.open());
        each(receiving, h264Packets(stream, cut));
    }
}

// A sender that stays connected after its last picture: pictures the
// decoder holds (reordered behind B frames, or the last one, whose end only
// the next picture would tell) arrive once the stream goes quiet.
TEST(DatasetNetworkQuiet, TheLastPicturesArriveWhenTheStreamGoesQuiet)
{
    if (!orvane::test::haveProgram("ffmpeg") || !orvane::test::haveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg and ffprobe are needed to make the stream";
    forEveryCut([](LoopbackStream& receiving, const std::string& packets) {
        ASSERT_TRUE(receiving.peer.send(packets));
        const std::vector<SPtr<OrvaneFrame>> arrived = receiving.frames.waitFor(kReorderedPictures);
        ASSERT_EQ(arrived.size(), kReorderedPictures);
        for (const auto& frame : arrived)
            EXPECT_EQ(frame->image(0, 0).cols, 320);
    });
}

// A run that stops must not leave pictures in the decoder of a stream that
// never falls quiet (small raw pictures keep coming after the H.264 ones):
// asked for them, the dataset hands them out before it returns, and the
// stream goes on afterwards.
TEST(DatasetNetworkQuiet, TheHeldPicturesArriveWhenTheRunStops)
{
    if (!orvane::test::haveProgram("ffmpeg") || !orvane::test::haveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg and ffprobe are needed to make the stream";
    forEveryCut([](LoopbackStream& receiving, const std::string& packets) {
        FrameCollector& frames = receiving.frames;
        LoopbackPeer& peer = receiving.peer;
        ASSERT_TRUE(peer.send(packets));
        std::size_t atStop = 0;
        {
            const KeepSending sender(peer, [&frames] { return frames.count(); });
            // The stream's bytes come in order: with a raw picture, every
            // H.264 one has been read.
            ASSERT_TRUE(eventually([&] { return framesOfWidth(frames, 4) > 0; }));
            receiving.dataset.handOutHeldFrames();
            atStop = framesOfWidth(frames, 320);
        }
        EXPECT_EQ(atStop, kReorderedPictures);
        // The stream goes on from its next key picture.
        ASSERT_TRUE(peer.send(packets));
        EXPECT_TRUE(eventually([&] { return framesOfWidth(frames, 320) == 2 * kReorderedPictures; }))
            << framesOfWidth(frames, 320);
    });
}

// The same through a live run's Stop: the pictures held back reach the
// project's receiver (the frame panel) by the time Stop returns, and the
// run's last line counts them among the frames received.
TEST(DatasetNetworkQuiet, TheRunsStopCountsTheHeldPictures)
{
    if (!orvane::test::haveProgram("ffmpeg") || !orvane::test::haveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg and ffprobe are needed to make the stream";
    orvane::test::EncodedStream stream;
    ASSERT_NO_FATAL_FAILURE(makeReorderedStream(stream));
    findStandInEngine();
    LoopbackPeer peer;
    WindowCommands window;
    OrvaneProject project;
    RecordingHandle receiver;
    ASSERT_TRUE(project.open(writeNetworkProject(peer.port(), "ProjectType = Internet\n")));
    project.setObjectHandle(&receiver);
    ASSERT_TRUE(peer.acceptGreeted());
    LogLines log;
    project.start();
    const auto arrived = [&] {
        std::vector<SPtr<OrvaneFrame>> frames;
        for (const auto& object : receiver.received())
            if (auto frame = std::dynamic_pointer_cast<OrvaneFrame>(object))
                frames.push_back(frame);
        return frames;
    };
    ASSERT_TRUE(peer.send(h264Packets(stream, Cut::Units)));
    std::size_t atStop = 0;
    std::size_t smallBeforeStop = 0;
    {
        const KeepSending sender(peer, [&] { return receiver.received().size(); });
        ASSERT_TRUE(eventually([&] { return framesOfWidth(arrived(), 4) > 0; }));
        smallBeforeStop = framesOfWidth(arrived(), 4);
        project.stop();
        atStop = framesOfWidth(arrived(), 320);
    }
    EXPECT_EQ(atStop, kReorderedPictures);
    const std::vector<std::string> said = log.startingWith("Live run: ");
    ASSERT_EQ(said.size(), 1u);
    const std::uint64_t received = std::stoull(said.front().substr(std::string("Live run: ").size()));
    EXPECT_GE(received, kReorderedPictures + smallBeforeStop) << said.front();
}
