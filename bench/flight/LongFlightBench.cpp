// A long live flight, the way a surveyor flies one: a peer on the loopback
// address streams small raw pictures along a lawnmower survey to the
// program's own window, which runs the live project with the stand-in
// engine and shows the 2D tab. The peer sends each picture as soon as the
// run has taken the one before and the engine is not behind, so every frame
// is mapped, as fast as the program maps them; the header's clock runs at
// 12 frames a second of flight time, so thirty minutes of flight are 21600
// frames.
//
// A timer due every few milliseconds on the GUI thread measures how late
// each of its turns comes, less the time the thread stood ready
// while the kernel ran others (a loaded machine is not the program's
// stall); each gap counts for the minute of flight the newest mapped frame
// belongs to. Goals: the worst stall of the last minute at most 1.5 times
// the first minute's and at most 100 ms.
//
// Resident memory is sampled as the flight goes. Once the mosaic's budget
// ("Tessara.CacheMB") is full (its first tile is written to its folder),
// memory stays within the budget plus 500 MB, and is flat: over the last
// half of the flight after that it grows by at most 4 KiB a mapped frame,
// the records a frame leaves (the engine's frame in its map, the marker,
// the 3D view's pose) and no picture: the smallest thumbnail takes ten
// times that.
//
// `bench_long_flight <minutes>` flies a shorter flight (to profile one).

#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "bench/support/BenchGoal.h"
#include "bench/support/ReadyWait.h"
#include "bench/support/LiveWindow.h"
#include "bench/support/LoopbackSocket.h"
#include "framework/config/Config.h"
#include "framework/core/MapFrame.h"
#include "map/core/TileService.h"
#include "project/project/ProjectResult.h"
#include "tools/framesender/FramePacketWriter.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = orvane::framestream;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFlightMinutes = 30;
constexpr int kFramesPerSecond = 12;  // of flight time
constexpr int kFramesPerMinute = kFramesPerSecond * 60;
constexpr int kCacheMB = 48;
constexpr double kStallRatioGoal = 1.5;
constexpr double kStallLimitMs = 100;
constexpr double kMemoryHeadroomMB = 500;
constexpr double kFlatBytesPerFrame = 4096;
// Frames the engine may hold at once: well below the count at which it
// lets the oldest go.
constexpr int kInFlight = 6;
// The heartbeat's period on the GUI thread: a turn that comes later than
// this was kept from running.
constexpr int kBeatMs = 4;

// The survey: lines 1000 m long from west to east and back, 40 m apart,
// flown at 10 m/s, 40 m above the ground, the camera looking straight down.
constexpr double kOriginLat = 47.5;
constexpr double kOriginLon = 8.25;
constexpr double kLineMetres = 1000;
constexpr double kLineSpacing = 40;
constexpr double kSpeed = 10;
constexpr double kHeight = 40;
constexpr double kMetresPerDegree = 111320;
constexpr int kWidth = 160;
constexpr int kHeightPixels = 120;

fs::FrameFields fieldsAt(int index)
{
    const double seconds = double(index) / kFramesPerSecond;
    const double along = seconds * kSpeed;
    const double leg = kLineMetres + kLineSpacing;
    const int line = int(along / leg);
    const double rest = along - line * leg;
    const bool eastward = line % 2 == 0;
    double east = 0, north = line * kLineSpacing;
    double yaw = eastward ? 90 : 270;
    if (rest < kLineMetres) {
        east = eastward ? rest : kLineMetres - rest;
    } else {
        east = eastward ? kLineMetres : 0;
        north += rest - kLineMetres;
        yaw = 0;
    }
    fs::FrameFields fields;
    fields.time = seconds;
    fields.latitude = kOriginLat + north / kMetresPerDegree;
    fields.longitude = kOriginLon + east / (kMetresPerDegree * std::cos(kOriginLat * M_PI / 180));
    fields.altitude = float(400 + kHeight);
    fields.height = float(kHeight);
    fields.pitch = -90;
    fields.yaw = float(yaw);
    fields.kind = fs::PayloadKind::Raw;
    fields.width = kWidth;
    fields.heightPixels = kHeightPixels;
    fields.cameraName = "BENCH";
    return fields;
}

// A field of stripes that shifts with the frame, so tiles differ.
std::string pictureOf(int index)
{
    std::string rgb(std::size_t(kWidth) * kHeightPixels * 3, '\0');
    for (int y = 0; y < kHeightPixels; ++y)
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = reinterpret_cast<unsigned char*>(&rgb[(std::size_t(y) * kWidth + x) * 3]);
            p[0] = static_cast<unsigned char>(60 + (x + index) % 64);
            p[1] = static_cast<unsigned char>(120 + (y * 2) % 80);
            p[2] = static_cast<unsigned char>(40 + ((x / 16 + y / 16) % 2) * 60);
        }
    return rgb;
}

// What reached the window, counted on the threads that deliver it.
struct Progress {
    std::atomic<int> taken{0};
    std::atomic<int> mapped{0};
    std::mutex lock;
    std::condition_variable changed;

    void note(std::atomic<int>& counter)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            ++counter;
        }
        changed.notify_all();
    }
};

class CountingWindow : public MainWindow {
public:
    explicit CountingWindow(Progress& progress) : progress_(progress) {}

    void handleResult(const ProjectResult& result) override
    {
        if (result.kind() == ProjectResult::Kind::FrameTaken)
            progress_.note(progress_.taken);
        else if (result.kind() == ProjectResult::Kind::EngineFrame && result.mapFrame()->type() == "KeyFrame")
            progress_.note(progress_.mapped);
        MainWindow::handleResult(result);
    }

private:
    Progress& progress_;
};

// The peer: takes the project's connection and greeting, then sends frame
// after frame as the program takes them.
class Sender {
public:
    Sender(int frames, Progress& progress) : frames_(frames), progress_(progress)
    {
        listener_ = listenOnLoopback(port);
        thread_ = std::thread([this] { serve(); });
    }

    ~Sender()
    {
        {
            std::lock_guard<std::mutex> guard(progress_.lock);
            done_ = true;
        }
        progress_.changed.notify_all();
        thread_.join();
        if (connection_ >= 0)
            ::close(connection_);
        ::close(listener_);
    }

    std::uint16_t port = 0;
    std::atomic<bool> greeted{false};
    std::atomic<int> sent{0};

private:
    void serve()
    {
        connection_ = acceptGreeted(listener_, 60000);
        if (connection_ < 0)
            return;
        const int yes = 1;
        ::setsockopt(connection_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        greeted = true;
        for (int index = 0; index < frames_; ++index) {
            {
                std::unique_lock<std::mutex> guard(progress_.lock);
                progress_.changed.wait(guard, [&] {
                    return done_ || (progress_.taken >= index && progress_.mapped >= index - kInFlight);
                });
                if (done_)
                    return;
            }
            if (!sendAll(connection_, fs::framePacket(fieldsAt(index), pictureOf(index), fs::ByteOrder::Little)))
                return;
            ++sent;
        }
    }

    const int frames_;
    Progress& progress_;
    int listener_ = -1;
    int connection_ = -1;
    bool done_ = false;  // under progress_.lock
    std::thread thread_;
};

double residentMB()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    unsigned long long size = 0, resident = 0;
    const bool read = file && std::fscanf(file, "%llu %llu", &size, &resident) == 2;
    if (file)
        std::fclose(file);
    return read ? double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

bool folderHasFiles(const QString& folder)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext();
}

struct Sample {
    int mapped;
    double residentMB;
};

// Least-squares slope of resident bytes against mapped frames.
double bytesPerFrame(const std::vector<Sample>& samples)
{
    const double n = double(samples.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& s : samples) {
        const double x = s.mapped, y = s.residentMB * 1024 * 1024;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    return d > 0 ? (n * sxy - sx * sy) / d : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int minutes = kFlightMinutes;
    if (argc > 1 && std::atoi(argv[argc - 1]) > 0)
        minutes = std::atoi(argv[--argc]);
    bench::WindowApp program(argc, argv);
    QApplication& app = program.app();
    BenchGoals goals;
    const int frames = minutes * kFramesPerMinute;

    Progress progress;
    CountingWindow window(progress);
    window.resize(1600, 1000);
    window.show();
    // No tile server here: the base map looks only into its cache.
    core::TileService::Global()->accessMode = core::TileAccess::DatabaseOnly;

    Sender sender(frames, progress);
    const std::string folder = program.home() + "/flight";
    QDir().mkpath(QString::fromStdString(folder));
    const std::string project =
        bench::saveLiveProject(folder, "flight", sender.port, {{"Tessara.CacheMB", std::to_string(kCacheMB)}});
    if (project.empty() || !window.slotOpen(QString::fromStdString(project))) {
        std::fprintf(stderr, "the live project did not open\n");
        goals.broken("long flight");
        return goals.exitCode();
    }
    const Clock::time_point connecting = Clock::now();
    while (!sender.greeted && Clock::now() - connecting < std::chrono::seconds(60))
        app.processEvents(QEventLoop::AllEvents, 10);
    const QString tileFolder = QString::fromStdString(folder + "/tessara/tilecache");

    std::vector<double> worstMs(std::size_t(minutes) + 1, 0.0);
    std::vector<Sample> afterBudget;
    double peakAfterBudgetMB = 0;
    bool budgetFull = false;
    QElapsedTimer sinceLast;
    QElapsedTimer sinceSample;
    qint64 waitedBefore = bench::readyWaitNs();
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(kBeatMs);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 wall = sinceLast.nsecsElapsed();
        const qint64 waited = bench::readyWaitNs();
        const double stallMs = double(wall - (waited - waitedBefore)) / 1e6 - kBeatMs;
        waitedBefore = waited;
        sinceLast.restart();
        const std::size_t minute = std::min(std::size_t(progress.mapped / kFramesPerMinute), worstMs.size() - 1);
        worstMs[minute] = std::max(worstMs[minute], stallMs);
        if (sinceSample.elapsed() >= 500) {
            sinceSample.restart();
            budgetFull = budgetFull || folderHasFiles(tileFolder);
            if (budgetFull) {
                const double resident = residentMB();
                afterBudget.push_back({progress.mapped, resident});
                peakAfterBudgetMB = std::max(peakAfterBudgetMB, resident);
            }
        }
    });

    window.slotStart();
    QElapsedTimer run;
    run.start();
    sinceLast.start();
    sinceSample.start();
    heartbeat.start();
    int reported = 0;
    while (progress.mapped < frames && run.elapsed() < 3600 * 1000) {
        app.processEvents(QEventLoop::AllEvents, 50);
        if (progress.mapped >= reported + kFramesPerMinute) {
            reported = progress.mapped;
            std::printf("%6.1f s: %d frames mapped (%.1f min of flight), worst stall this minute %.1f ms, %.0f MB "
                        "resident\n",
                        run.elapsed() / 1e3, reported, double(reported) / kFramesPerMinute,
                        worstMs[std::size_t(reported / kFramesPerMinute) - 1], residentMB());
            std::fflush(stdout);
        }
    }
    heartbeat.stop();
    const int mapped = progress.mapped;
    window.slotStop();
    std::printf("%d frames sent, %d mapped in %.1f s\n", sender.sent.load(), mapped, run.elapsed() / 1e3);

    if (mapped < frames || minutes < 2) {
        std::fprintf(stderr, "the flight did not end: %d of %d frames mapped\n", mapped, frames);
        goals.broken("long flight");
        return goals.exitCode();
    }
    const double first = worstMs.front();
    const double last = worstMs[std::size_t(minutes) - 1];
    std::printf("worst GUI stall: first minute %.1f ms, last minute %.1f ms\n", first, last);
    goals.check("long flight: worst GUI stall, last minute / first minute", last / std::max(first, 1.0),
                kStallRatioGoal);
    goals.check("long flight: worst GUI stall in the last minute / 100 ms", last / kStallLimitMs, 1.0);
    if (afterBudget.size() < 8) {
        std::fprintf(stderr, "the mosaic's budget was not full long enough: %zu samples\n", afterBudget.size());
        goals.broken("long flight memory");
        return goals.exitCode();
    }
    const std::vector<Sample> lastHalf(afterBudget.begin() + std::ptrdiff_t(afterBudget.size() / 2),
                                       afterBudget.end());
    const double slope = bytesPerFrame(lastHalf);
    std::printf("resident memory after the budget of %d MB was full: %.0f MB at first, peak %.0f MB, %.0f MB at "
                "the end; %.0f bytes a frame over the last half\n",
                kCacheMB, afterBudget.front().residentMB, peakAfterBudgetMB, afterBudget.back().residentMB, slope);
    goals.check("long flight: peak resident memory / (CacheMB + 500 MB)", peakAfterBudgetMB /
                (kCacheMB + kMemoryHeadroomMB), 1.0);
    goals.check("long flight: resident growth a frame once the budget is full / 4 KiB", slope / kFlatBytesPerFrame,
                1.0);
    return goals.exitCode();
}
