// A photo project run through the stand-in engine, against the engine's own
// pace, and the memory such a run takes:
//  - 100 photos, each run taken in turn with the same photos fed to an
//    engine instance as fast as it takes them. Goal: no photo lost, and the
//    run's time within 1.1 times the engine's own time per photo (or the
//    run thread's 10 ms pass, whichever is longer) times the photos.
//  - 2000 photos of a survey whose mosaic is larger than "Tessara.CacheMB"
//    (200 here); resident memory is sampled all through the run. Goal: its
//    growth within the cache budget plus a fixed allowance for the rest.

#include "bench/support/BenchGoal.h"
#include "bench/support/SurveyFrame.h"
#include "framework/commands/Commands.h"
#include "framework/core/GObjectHandle.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/engine/EngineLoader.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <stdio.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kPassSeconds = 0.010;
constexpr int kCacheMB = 200;
// Everything a run holds besides the mosaic's tiles: pictures in flight,
// the map's frames and ground points (some 5 kB a photo), the allocator's
// own slack.
constexpr int kAllowanceMB = 64;

// A survey flown in north-south lines 150 m apart, a photo every 40 m, from
// 120 m: each photo (640 x 480, read from its file like any photo) covers
// some twelve tiles at zoom 19, and 2000 of them a mosaic of about 1 GB.
class SurveyFlight : public OrvaneDataset {
public:
    SurveyFlight(int count, std::string picture) : count_(count), picture_(std::move(picture)) {}

    SPtr<Tarnel::MapFrame> grabFrame() override
    {
        if (next_ >= count_)
            return nullptr;
        auto frame = bench::surveyFrame(next_, 100, picture_);
        frame->image(0, 0);
        ++next_;
        return frame;
    }
    float progress() override { return static_cast<float>(next_) / static_cast<float>(count_); }

private:
    const int count_;
    const std::string picture_;
    int next_ = 0;
};

// Counts the photos the run hands to the window (delivered) and the frames
// the engine placed (processed), keeping none of them.
class Counter : public Tarnel::GObjectHandle {
public:
    void handle(const SPtr<Tarnel::GObject>& object) override
    {
        const auto frame = std::dynamic_pointer_cast<Tarnel::MapFrame>(object);
        if (!frame)
            return;
        std::lock_guard<std::mutex> guard(lock_);
        if (std::dynamic_pointer_cast<OrvaneFrame>(frame)) {
            ++delivered_;
        } else if (frame->type() == "CurrentFrame") {
            ++processed_;
            lastProcessed_ = Clock::now();
        }
        changed_.notify_all();
    }

    // Until `processed` frames are in, or a minute passes without one.
    bool waitProcessed(int processed)
    {
        std::unique_lock<std::mutex> guard(lock_);
        for (int seen = -1; processed_ < processed;) {
            if (processed_ == seen)
                return false;
            seen = processed_;
            changed_.wait_for(guard, std::chrono::seconds(60), [&] { return processed_ != seen; });
        }
        return true;
    }

    int delivered()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return delivered_;
    }
    int processed()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return processed_;
    }
    Clock::time_point lastProcessed()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return lastProcessed_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int delivered_ = 0;
    int processed_ = 0;
    Clock::time_point lastProcessed_;
};

std::atomic<int> stops{0};

void onWindow(void*, std::string, std::string parameters)
{
    if (parameters == "System Stop")
        ++stops;
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// What a run is made of: the photo every frame reads, the cache folder and
// the finest zoom, which sets how much the engine paints per photo.
struct RunSetup {
    std::string picture;
    std::string cacheFolder;
    int maxZoom = 19;
};

void configure(Tarnel::Config& store, const RunSetup& setup)
{
    store.Insert("Tessara.Coordinate", "GPS");
    store.Insert("Tessara.MaxZoom", std::to_string(setup.maxZoom));
    store.Insert("Tessara.MinZoom", "15");
    store.Insert("Tessara.CacheMB", std::to_string(kCacheMB));
    store.Insert("Tessara.CacheFolder", setup.cacheFolder);
}

// The engine alone: photos fed as fast as it takes them. Seconds per photo.
double enginePace(int photos, const RunSetup& setup)
{
    const SPtr<OrvaneSystem> engine = createOrvaneSystem();
    if (!engine)
        return -1;
    Tarnel::Config store;
    configure(store, setup);
    Counter counter;
    engine->call("SetConfig", &store);
    engine->setObjectHandle(&counter);
    SurveyFlight flight(photos, setup.picture);
    const Clock::time_point start = Clock::now();
    while (const SPtr<Tarnel::MapFrame> frame = flight.grabFrame())
        engine->processFrame(frame);
    if (!counter.waitProcessed(photos))
        return -1;
    return std::chrono::duration<double>(counter.lastProcessed() - start).count() / photos;
}

struct ProjectRun {
    double seconds = 0;
    int delivered = 0;
    int processed = 0;
    long peakGrowthKilobytes = 0;
    // Tiles the mosaic wrote out to stay within its budget.
    std::size_t tilesOnDisk = 0;
};

std::size_t filesBelow(const std::string& folder)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.is_regular_file();
    return count;
}

// The project's run thread feeding the engine, until the engine placed every
// photo the run delivered. Resident memory is sampled meanwhile; its growth
// is counted from `baseline`.
ProjectRun projectRun(int photos, const RunSetup& setup, long baseline)
{
    ProjectRun result;
    const int stopsBefore = stops;
    Counter counter;
    std::atomic<bool> sampling{true};
    std::atomic<long> peak{0};
    std::thread sampler([&] {
        while (sampling) {
            peak = std::max(peak.load(), residentKilobytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    {
        OrvaneProject project;
        project.setDataset(std::make_shared<SurveyFlight>(photos, setup.picture));
        configure(project.config(), setup);
        project.setObjectHandle(&counter);
        const Clock::time_point start = Clock::now();
        project.start();
        while (stops == stopsBefore)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        counter.waitProcessed(counter.delivered());
        result.seconds = std::chrono::duration<double>(counter.lastProcessed() - start).count();
        project.stop();
        result.tilesOnDisk = filesBelow(setup.cacheFolder);
        result.delivered = counter.delivered();
        result.processed = counter.processed();
    }
    sampling = false;
    sampler.join();
    result.peakGrowthKilobytes = peak - baseline;
    return result;
}

// One survey run in this process, which has done nothing else: prints its
// numbers on one line for the parent.
int surveyRun(const RunSetup& setup)
{
    constexpr int kSurvey = 2000;
    const long baseline = residentKilobytes();
    const ProjectRun survey = projectRun(kSurvey, setup, baseline);
    std::printf("%d %d %.3f %zu %ld\n", survey.delivered, survey.processed, survey.seconds, survey.tilesOnDisk,
                survey.peakGrowthKilobytes);
    return survey.processed == kSurvey ? 0 : 1;
}

// Each survey run in a fresh process, so that what the allocator keeps of
// one run is not counted against the next.
std::vector<double> surveyRuns(const std::string& program)
{
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        FILE* child = ::popen(("'" + program + "' survey").c_str(), "r");
        int delivered = 0, processed = 0;
        double seconds = 0;
        std::size_t tiles = 0;
        long growth = 0;
        const bool read = child && std::fscanf(child, "%d %d %lf %zu %ld", &delivered, &processed, &seconds, &tiles,
                                               &growth) == 5;
        if (child)
            ::pclose(child);
        if (!read)
            return {};
        std::printf("run %d: %d photos delivered, %d placed in %.1f s; %zu tiles (%.0f MB) written out; resident "
                    "memory grew by %.1f MB at most\n",
                    run + 1, delivered, processed, seconds, tiles, double(tiles) / 4, double(growth) / 1024);
        ratios.push_back(double(growth) / 1024 / (kCacheMB + kAllowanceMB));
    }
    return ratios;
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("TARNEL_LIBRARY_PATH", ORVANE_SDK_DIR, 1);
    Tarnel::Commands::Instance().RegisterCommand("MainWindow", &onWindow, nullptr);
    const bool survey = argc > 1 && std::string(argv[1]) == "survey";
    const std::string folder = std::filesystem::temp_directory_path().string() + "/orvane-bench-run" +
                               (survey ? "-survey" : "");
    const std::string cacheFolder = folder + "/tilecache";
    std::filesystem::create_directories(cacheFolder);
    const std::string picture = folder + "/photo.jpg";
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    if (!photo.save(QString::fromStdString(picture), "JPEG", 90)) {
        std::fprintf(stderr, "cannot write the photo\n");
        return 1;
    }
    if (survey)
        return surveyRun({picture, cacheFolder});

    BenchGoals goals;
    const char* const memoryRow = "resident growth over a 2000-photo run / (CacheMB 200 + 64 MB)";
    const std::vector<double> memory = surveyRuns(argv[0]);
    if (memory.empty())
        goals.broken(memoryRow);
    else
        goals.checkRuns(memoryRow, memory, 1.0);

    // Each run alternates the engine alone and the project three times over
    // 100 photos and compares the best of each, the ones least disturbed by
    // the rest of the machine. The photos are painted at zoom 20, so that
    // the engine takes well over the run thread's 10 ms pass for each: an
    // engine as quick as the pass leaves the queue empty, and the run is
    // then paced by the pass and how late a loaded machine wakes it.
    const RunSetup paced{picture, cacheFolder, 20};
    constexpr int kPhotos = 100;
    constexpr int kTurns = 3;
    std::vector<double> pace, lost;
    for (int run = 0; run < kBenchRuns; ++run) {
        double perPhoto = 1e300, seconds = 1e300;
        int missing = 0;
        for (int turn = 0; turn < kTurns; ++turn) {
            const double alone = enginePace(kPhotos, paced);
            const ProjectRun project = projectRun(kPhotos, paced, residentKilobytes());
            if (alone < 0 || project.delivered != kPhotos) {
                std::fprintf(stderr, "a run did not finish\n");
                return 1;
            }
            perPhoto = std::min(perPhoto, alone);
            seconds = std::min(seconds, project.seconds);
            missing += project.delivered - project.processed;
        }
        const double floor = std::max(perPhoto, kPassSeconds) * kPhotos;
        std::printf("run %d: engine alone %.1f ms a photo, project run %.3f s for %d photos (floor %.3f s), %d "
                    "photos lost\n",
                    run + 1, perPhoto * 1e3, seconds, kPhotos, floor, missing);
        pace.push_back(seconds / floor);
        lost.push_back(missing);
    }
    goals.checkRuns("photo run, 100 photos / engine's own pace x photos", pace, 1.1);
    goals.checkRuns("photos lost in photo runs", lost, 0);
    std::filesystem::remove_all(folder);
    return goals.exitCode();
}
