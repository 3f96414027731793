// The program under a flood of tiny pictures: a peer on the loopback address
// sends valid 64x64 H.264 key pictures as fast as the link takes them, while
// the program's own window has the live project open and running with the
// stand-in engine. Far more pictures come than the run can map; those it
// skips must cost nothing that stays.
//
// Goal: resident memory after 60 s of the flood at most the bound: the
// resident memory of the same window, project started and the peer
// connected, just before the flood, plus what the receive side may hold of
// pictures waiting for the run (LiveFrameQueue::kMaxBytes). The drone
// hovers at one spot, so the engine maps the same ground over and over and
// its mosaic does not grow with the ground it covers. Printed beside it:
// the resident memory every 10 s, the frames received, mapped and skipped,
// the markers on the map, the longest time the GUI thread did not run its
// timers, and how long closing the window took while the flood went on.

#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "bench/support/BenchGoal.h"
#include "bench/support/LiveWindow.h"
#include "bench/support/LoopbackSocket.h"
#include "map/core/TileService.h"
#include "project/network/LiveFrameQueue.h"
#include "project/project/OrvaneProject.h"
#include "tools/framesender/AccessUnits.h"
#include "tools/framesender/FramePacketWriter.h"
#include "visualizer/VisualizerQGLMap.h"
#include "visualizer/map2d/SLAMFrameItemGroup.h"
#include "visualizer/map2d/Visualizer2D.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = orvane::framestream;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFlood = std::chrono::seconds(60);
constexpr int kSide = 64;
const char* const kCamera = "FLOOD";

long residentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Key pictures only, each with its parameter sets, as a peer that sends
// every picture on its own.
std::vector<std::string> keyPictures(const std::string& folder)
{
    const std::string path = folder + "/flood.h264";
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc2=size=" + std::to_string(kSide) + "x" +
                                std::to_string(kSide) +
                                ":rate=30 -frames:v 60 -pix_fmt yuv420p -c:v libx264 -g 1 -bf 0 "
                                "-x264-params aud=1:repeat-headers=1 -f h264 '" + path + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return fs::splitAccessUnits(bytes.str());
}

// Takes the project's connection and its greeting, then, once told to,
// sends the pictures over and over, all at one spot, as fast as the socket
// takes them, until told to stop or the receiver goes.
class Flood {
public:
    explicit Flood(const std::vector<std::string>& units)
    {
        listener_ = listenOnLoopback(port);
        fs::FrameFields fields;
        fields.latitude = 47.5;
        fields.longitude = 8.25;
        fields.altitude = 460;
        fields.height = 60;
        fields.pitch = -90;
        fields.kind = fs::PayloadKind::H264;
        fields.cameraName = kCamera;
        for (std::size_t i = 0; i < units.size(); ++i) {
            fields.time = double(i);
            packets_ += fs::framePacket(fields, units[i], fs::ByteOrder::Little);
        }
        thread_ = std::thread([this] { serve(); });
    }

    ~Flood()
    {
        stop_ = true;
        thread_.join();
        if (connection_ >= 0)
            ::close(connection_);
        ::close(listener_);
    }

    void start() { flooding_ = true; }
    void stop() { stop_ = true; }
    bool greeted() const { return greeted_; }

    std::uint16_t port = 0;

private:
    void serve()
    {
        connection_ = acceptGreeted(listener_, 60000);
        if (connection_ < 0)
            return;
        greeted_ = true;
        while (!stop_ && !flooding_)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        while (!stop_ && sendAll(connection_, packets_)) {
        }
    }

    std::string packets_;
    int listener_ = -1;
    int connection_ = -1;
    std::thread thread_;
    std::atomic<bool> flooding_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> greeted_{false};
};

// Runs the event loop for `time`; answers the longest gap between two
// ticks of a 10 ms timer beyond its interval, in milliseconds.
double runFor(QApplication& app, std::chrono::milliseconds time)
{
    QElapsedTimer since;
    double longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, double(since.nsecsElapsed()) / 1e6 - 10);
        since.restart();
    });
    QTimer::singleShot(time, &app, &QApplication::quit);
    since.start();
    ticker.start(10);
    app.exec();
    return longest;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::WindowApp program(argc, argv);
    QApplication& app = program.app();
    BenchGoals goals;
    const char* const path = "live memory after 60 s of a 64x64 H.264 flood / bound";

    const std::vector<std::string> units = keyPictures(program.home());
    if (units.empty()) {
        std::fprintf(stderr, "ffmpeg could not make the pictures\n");
        goals.broken(path);
        return goals.exitCode();
    }
    auto window = std::make_unique<MainWindow>();
    window->resize(1600, 1000);
    window->show();
    core::TileService::Global()->accessMode = core::TileAccess::DatabaseOnly;
    auto* visualizer = dynamic_cast<VisualizerQGLMap*>(window->data()->visualizer.get());
    Flood flood(units);
    const std::string folder = program.home() + "/flood";
    QDir().mkpath(QString::fromStdString(folder));
    const std::string side = std::to_string(kSide);
    const std::string project = bench::saveLiveProject(
        folder, "flood", flood.port,
        {{std::string(kCamera) + "_" + side + "_" + side + ".Paraments", "[" + side + " " + side + " 50 50 32 32]"}});
    if (!visualizer || project.empty() || !window->slotOpen(QString::fromStdString(project))) {
        std::fprintf(stderr, "the live project did not open\n");
        goals.broken(path);
        return goals.exitCode();
    }
    const Clock::time_point connecting = Clock::now();
    while (!flood.greeted() && Clock::now() - connecting < std::chrono::seconds(30))
        app.processEvents(QEventLoop::AllEvents, 10);
    window->slotStart();
    runFor(app, std::chrono::seconds(2));
    const long before = residentKb();
    const double boundKb = double(before) + double(LiveFrameQueue::kMaxBytes) / 1024;
    std::printf("resident before the flood: %.1f MB; bound %.1f MB\n", before / 1024.0, boundKb / 1024);

    flood.start();
    double stall = 0;
    long after = 0;
    for (auto flooded = std::chrono::seconds(0); flooded < kFlood; flooded += std::chrono::seconds(10)) {
        stall = std::max(stall, runFor(app, std::chrono::seconds(10)));
        after = residentKb();
        const LiveProgress live = window->data()->project->liveProgress();
        std::printf("%3lld s: resident %.1f MB; %llu received, %llu mapped, %llu skipped; %zu markers\n",
                    static_cast<long long>((flooded + std::chrono::seconds(10)).count()), after / 1024.0,
                    static_cast<unsigned long long>(live.received), static_cast<unsigned long long>(live.mapped),
                    static_cast<unsigned long long>(live.skipped), visualizer->view2D()->markers()->size());
        std::fflush(stdout);
    }
    std::printf("longest the GUI thread did not run its timers during the flood: %.0f ms\n", stall);
    const Clock::time_point closing = Clock::now();
    window.reset();
    std::printf("closing the window under the flood: %.0f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - closing).count());
    flood.stop();
    goals.check(path, double(after) / boundKb, 1.0);
    return goals.exitCode();
}
