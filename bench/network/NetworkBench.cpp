// The network dataset over loopback against its physical and tool peers,
// each in three runs taken in turn:
//  - 300 frames of 1080p H.264, sent one access unit per packet, against
//    ffmpeg decoding the same stream to BGRA in the same low-delay mode
//    (slice threads, -flags low_delay; the stream has one slice a picture,
//    so both decode each picture on one thread) (goal: within 1.2x); beside
//    it the highest rate the dataset holds live (every frame out, none
//    later than 250 ms after it was sent);
//  - raw 1280x720 frames sent as fast as the socket takes them (goal: at
//    least 500 MB/s; the delay of a frame should not grow over the run).

#include "bench/support/BenchGoal.h"
#include "bench/support/LoopbackSocket.h"
#include "framework/core/GObjectHandle.h"
#include "project/frame/OrvaneFrame.h"
#include "project/network/DatasetNetwork.h"
#include "tools/framesender/AccessUnits.h"
#include "tools/framesender/FramePacketWriter.h"

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = orvane::framestream;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double nowSeconds()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Counts frames and notes how long each took from its sender to here (the
// header's time is the sender's steady clock).
class Receiver : public Tarnel::GObjectHandle {
public:
    void handle(const SPtr<Tarnel::GObject>& object) override
    {
        const auto frame = std::dynamic_pointer_cast<OrvaneFrame>(object);
        std::lock_guard<std::mutex> lock(lock_);
        if (frame->_timestamp < 0) {
            done_ = true;
            changed_.notify_all();
            return;
        }
        delays_.push_back(nowSeconds() - frame->_timestamp);
    }

    bool waitDone(std::chrono::seconds timeout)
    {
        std::unique_lock<std::mutex> lock(lock_);
        return changed_.wait_for(lock, timeout, [&] { return done_; });
    }

    std::vector<double> delays()
    {
        std::lock_guard<std::mutex> lock(lock_);
        return delays_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<double> delays_;
    bool done_ = false;
};

// One-connection peer on 127.0.0.1 that sends packets made by `next`
// until it answers an empty string, then a 1x1 raw picture timed -1 that
// marks the end.
class Peer {
public:
    template <typename Next>
    explicit Peer(Next next)
    {
        listener_ = listenOnLoopback(port);
        thread_ = std::thread([this, next]() mutable { serve(next); });
    }

    ~Peer()
    {
        thread_.join();
        ::close(listener_);
    }

    std::uint16_t port = 0;
    Clock::time_point greeted;

private:
    template <typename Next>
    void serve(Next& next)
    {
        const int peer = acceptGreeted(listener_, 10000);
        if (peer < 0)
            return;
        greeted = Clock::now();
        for (std::string packet = next(); !packet.empty() && sendAll(peer, packet); packet = next()) {
        }
        fs::FrameFields end;
        end.time = -1;
        end.kind = fs::PayloadKind::Raw;
        end.width = end.heightPixels = 1;
        sendAll(peer, fs::framePacket(end, "end", fs::ByteOrder::Little));
        // Until the receiver closes, so nothing is cut off.
        char sink[64];
        pollfd entry{peer, POLLIN, 0};
        ::poll(&entry, 1, 30000);
        [[maybe_unused]] const ssize_t ignored = ::recv(peer, sink, sizeof sink, 0);
        ::close(peer);
    }

    int listener_ = -1;
    std::thread thread_;
};

std::string projectFile(std::uint16_t port)
{
    const std::string path = "/tmp/orvane_bench_network.net";
    std::ofstream(path) << "Dataset.IP = 127.0.0.1\nDataset.Port = " << port << "\n";
    return path;
}

// Streams through a dataset; the seconds from the greeting to the end mark.
template <typename Next>
double receive(Next next, Receiver& receiver)
{
    Peer peer(next);
    DatasetNetwork dataset;
    dataset.setObjectHandle(&receiver);
    if (!dataset.open(projectFile(peer.port)) || !receiver.waitDone(std::chrono::seconds(300))) {
        std::fprintf(stderr, "the stream did not arrive\n");
        std::exit(1);
    }
    const double seconds = secondsSince(peer.greeted);
    dataset.stop();
    return seconds;
}

int run(const std::string& command)
{
    return std::system(command.c_str());
}

// Sends the units at rising rates, each for a second and a half, and
// answers the highest rate at which every frame came out within 250 ms. The
// decoder holds pictures back for reordering until later units come, so a
// few more frames follow the measured ones.
int highestRateHeld(const std::vector<std::string>& units)
{
    constexpr double kLiveDelay = 0.25;
    constexpr std::size_t kReorderTail = 16;
    int held = 0;
    for (const int rate : {30, 60, 90, 120, 150, 200, 250, 300}) {
        const std::size_t count = std::size_t(rate) * 3 / 2;
        std::size_t index = 0;
        Clock::time_point start;
        Receiver receiver;
        receive(
            [&]() -> std::string {
                if (index >= count + kReorderTail)
                    return {};
                if (index == 0)
                    start = Clock::now();
                std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * index / rate));
                fs::FrameFields fields;
                fields.time = nowSeconds();
                fields.kind = fs::PayloadKind::H264;
                fields.cameraName = "BENCH";
                return fs::framePacket(fields, units[index++ % units.size()], fs::ByteOrder::Little);
            },
            receiver);
        std::vector<double> delays = receiver.delays();
        delays.resize(std::min(delays.size(), count));
        const double longest = delays.empty() ? 0 : *std::max_element(delays.begin(), delays.end());
        std::printf("%3d fps: %zu of %zu frames out, longest delay %.0f ms\n", rate, delays.size(), count,
                    longest * 1e3);
        if (delays.size() < count || longest > kLiveDelay)
            break;
        held = rate;
    }
    return held;
}

void benchH264(BenchGoals& goals)
{
    const std::string path = "/tmp/orvane_bench_stream.h264";
    if (run("ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30 -frames:v 300 -pix_fmt yuv420p "
            "-c:v libx264 -preset veryfast -x264-params aud=1 -f h264 " + path) != 0) {
        std::fprintf(stderr, "ffmpeg could not make the stream\n");
        std::exit(1);
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::vector<std::string> units = fs::splitAccessUnits(bytes.str());

    std::vector<double> ratios;
    for (int round = 0; round < kBenchRuns; ++round) {
        std::size_t index = 0;
        Receiver receiver;
        const double ours = receive(
            [&]() -> std::string {
                if (index >= units.size())
                    return {};
                fs::FrameFields fields;
                fields.time = nowSeconds();
                fields.kind = fs::PayloadKind::H264;
                fields.cameraName = "BENCH";
                return fs::framePacket(fields, units[index++], fs::ByteOrder::Little);
            },
            receiver);
        const Clock::time_point start = Clock::now();
        run("ffmpeg -v error -threads 4 -thread_type slice -flags low_delay -i " + path +
            " -pix_fmt bgra -sws_flags bicubic -f null -");
        const double peer = secondsSince(start);
        std::printf("run %d: %zu access units, %zu frames out: dataset %.3f s, ffmpeg %.3f s\n", round + 1,
                    units.size(), receiver.delays().size(), ours, peer);
        ratios.push_back(ours / peer);
    }
    std::printf("highest rate held live: %d frames a second\n", highestRateHeld(units));
    goals.checkRuns("H.264 1080p, 300 frames, network dataset / ffmpeg low delay, slice threads", ratios, 1.2);
}

void benchRaw(BenchGoals& goals)
{
    constexpr int kFrames = 1500;
    constexpr double kFloorMegabytesPerSecond = 500;
    const std::string picture(std::size_t(1280) * 720 * 3, '\x5a');
    std::vector<double> ratios;
    for (int round = 0; round < kBenchRuns; ++round) {
        int sent = 0;
        Receiver receiver;
        const double seconds = receive(
            [&]() -> std::string {
                if (sent++ >= kFrames)
                    return {};
                fs::FrameFields fields;
                fields.time = nowSeconds();
                fields.kind = fs::PayloadKind::Raw;
                fields.width = 1280;
                fields.heightPixels = 720;
                fields.cameraName = "BENCH";
                return fs::framePacket(fields, picture, fs::ByteOrder::Little);
            },
            receiver);
        const std::vector<double> delays = receiver.delays();
        const double megabytes = double(kFrames) * double(picture.size() + 128) / 1e6;
        const auto quarterMax = [&](std::size_t quarter) {
            const std::size_t from = delays.size() * quarter / 4, to = delays.size() * (quarter + 1) / 4;
            return *std::max_element(delays.begin() + std::ptrdiff_t(from), delays.begin() + std::ptrdiff_t(to));
        };
        std::printf("run %d: raw 1280x720, %zu frames: %.0f MB/s; longest delay in the first quarter %.1f ms, "
                    "in the last %.1f ms\n",
                    round + 1, delays.size(), megabytes / seconds, quarterMax(0) * 1e3, quarterMax(3) * 1e3);
        ratios.push_back(megabytes / seconds / kFloorMegabytesPerSecond);
    }
    goals.checkRuns("raw 1280x720 over loopback / 500 MB/s", ratios, 1.0, false);
}

}  // namespace

int main()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    BenchGoals goals;
    benchH264(goals);
    benchRaw(goals);
    return goals.exitCode();
}
