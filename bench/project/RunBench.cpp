// A photo project run through the stand-in engine, against the engine's own
// pace, and the memory such a run takes:
//  - 100 photos, each run taken in turn with the same photos fed to an
//    engine instance as fast as it takes them. Goal: no photo lost, and the
//    run's time within 1.1 times the engine's own time per photo (or the
//    run thread's 10 ms pass, whichever is longer) times the photos.
//  - 8000 photos of a survey whose mosaic is far larger than
//    "Tessara.CacheMB" (100, then 1000), run as a user runs them: the project
//    opened in the window (frames listed with their thumbnails and marked on
//    the map), started and run to its end, once for each cache size (a run
//    takes minutes). The program's resident memory is sampled from before
//    the window is built to the end. Goal: its peak within the cache budget
//    plus 300 MB for everything else.

#include "bench/support/BenchGoal.h"
#include "bench/support/FrameListDataset.h"
#include "bench/support/SurveyFrame.h"
#include "app/CommandAction.h"
#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "framework/commands/Commands.h"
#include "framework/core/GObjectHandle.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/engine/EngineLoader.h"
#include "map/core/TileService.h"
#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "visualizer/VisualizerQGLMap.h"
#include "visualizer/map2d/SLAMFrameItem.h"
#include "visualizer/map2d/SLAMFrameItemGroup.h"
#include "visualizer/map2d/Visualizer2D.h"

#include <QApplication>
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
constexpr int kSurvey = 8000;
constexpr int kSurveyCacheMB[] = {100, 1000};
// Everything the program holds besides the mosaic's tiles: its libraries,
// the window, the frames with their thumbnails, pictures in flight, the
// map's frames and ground points, the allocator's own slack.
constexpr int kSurveyAllowanceMB = 300;

// A survey flown in north-south lines 150 m apart, a photo every 40 m, from
// 120 m: each photo (640 x 480, read from its file like any photo) covers
// some twelve tiles at zoom 19.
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
};

// The project's run thread feeding the engine, until the engine placed every
// photo the run delivered.
ProjectRun projectRun(int photos, const RunSetup& setup)
{
    ProjectRun result;
    const int stopsBefore = stops;
    Counter counter;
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
    result.delivered = counter.delivered();
    result.processed = counter.processed();
    return result;
}

// The frames of the survey's photos, links to one 1024 x 768 photo each,
// with their thumbnails.
std::vector<SPtr<Tarnel::MapFrame>> surveyPhotoFrames(const std::string& folder, const std::string& photo)
{
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    const Tarnel::GImage thumbnail = makeThumbnail(photo);
    for (int i = 0; i < kSurvey; ++i) {
        const std::string path = folder + "/images/DJI_" + std::to_string(10000 + i) + ".JPG";
        std::filesystem::create_hard_link(photo, path);
        auto frame = bench::surveyFrame(i, 50, path);
        frame->_cameraName = "Cam";
        frame->setImage(Tarnel::GImage(thumbnail.cols, thumbnail.rows, thumbnail.type, thumbnail.data), 1);
        frames.push_back(frame);
    }
    return frames;
}

// The survey's image project, saved with its thumbnails as the wizard saves
// a project; each run sets its own "Tessara.CacheMB".
std::string saveSurveyProject(const std::string& folder, const std::string& photo)
{
    std::filesystem::create_directories(folder + "/images");
    OrvaneProject made;
    made.projectName() = "survey";
    made.projectFolder() = folder;
    made.projectType() = "Images";
    made.setDataset(std::make_shared<bench::FrameListDataset>(surveyPhotoFrames(folder, photo)));
    Tarnel::Config& store = made.config();
    store.Insert("Tessara.Coordinate", "GPS");
    store.Insert("Tessara.MaxZoom", "19");
    store.Insert("Tessara.MinZoom", "15");
    return made.save("") ? folder + "/survey.orv" : std::string();
}

// Photos whose marker shows that the engine has placed them.
std::size_t placedPhotos(const SLAMFrameItemGroup& markers)
{
    const qint64 finished = markers.icon(SLAMFrameItemGroup::Finished).cacheKey();
    std::size_t placed = 0;
    for (int id = 0; id < kSurvey; ++id)
        if (const SLAMFrameItem* marker = markers.marker(std::uint64_t(id)))
            placed += marker->icon().cacheKey() == finished;
    return placed;
}

// One survey run in the window of this process, which has done nothing
// else: prints its numbers on one line for the parent.
int surveyRun(int argc, char** argv, const std::string& file, const std::string& cacheMB)
{
    std::atomic<bool> sampling{true};
    std::atomic<long> peak{residentKilobytes()};
    std::thread sampler([&] {
        while (sampling) {
            peak = std::max(peak.load(), residentKilobytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const std::string home = std::filesystem::path(file).parent_path().string() + "/home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Tarnel::Config::Instance().Insert("MainWindow.Visualizer", "qglmap");
    long beforeStart = 0;
    double seconds = 0;
    std::size_t placed = 0;
    {
        MainWindow window;
        // No tile server here: the base map looks only into its cache.
        core::TileService::Global()->accessMode = core::TileAccess::DatabaseOnly;
        window.resize(1280, 960);
        window.show();
        auto* visualizer = dynamic_cast<VisualizerQGLMap*>(window.data()->visualizer.get());
        if (visualizer && window.slotOpen(QString::fromStdString(file))) {
            window.data()->project->config().Insert("Tessara.CacheMB", cacheMB);
            app.processEvents();
            beforeStart = residentKilobytes();
            const Clock::time_point start = Clock::now();
            window.slotStart();
            const SLAMFrameItemGroup& markers = *visualizer->view2D()->markers();
            // Until every photo is placed and the run has ended, or nothing
            // happened for a minute.
            for (Clock::time_point lastChange = Clock::now(); Clock::now() - lastChange < std::chrono::seconds(60);) {
                app.processEvents(QEventLoop::AllEvents, 20);
                const std::size_t now = placedPhotos(markers);
                if (now != placed) {
                    placed = now;
                    lastChange = Clock::now();
                }
                if (placed == std::size_t(kSurvey) && !window.data()->actStop->isEnabled())
                    break;
            }
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    sampling = false;
    sampler.join();
    std::printf("%zu %.3f %ld %ld\n", placed, seconds, beforeStart, peak.load());
    return placed == std::size_t(kSurvey) ? 0 : 1;
}

// A survey run in a fresh process, so that neither the making of the
// project nor what the allocator keeps of another run is counted against it:
// its peak against the cache budget plus the allowance, negative when it
// failed.
double surveyRun(const std::string& program, const std::string& file, int cacheMB)
{
    FILE* child =
        ::popen(("'" + program + "' survey '" + file + "' " + std::to_string(cacheMB)).c_str(), "r");
    std::size_t placed = 0;
    double seconds = 0;
    long beforeStart = 0, peak = 0;
    const bool read = child && std::fscanf(child, "%zu %lf %ld %ld", &placed, &seconds, &beforeStart, &peak) == 4;
    if (child)
        ::pclose(child);
    if (!read || placed != std::size_t(kSurvey))
        return -1;
    std::printf("CacheMB %d: %zu photos placed in %.1f s; resident memory %.1f MB before Start, %.1f MB at its "
                "peak\n",
                cacheMB, placed, seconds, double(beforeStart) / 1024, double(peak) / 1024);
    return double(peak) / 1024 / (cacheMB + kSurveyAllowanceMB);
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("TARNEL_LIBRARY_PATH", ORVANE_SDK_DIR, 1);
    Tarnel::Commands::Instance().RegisterCommand("MainWindow", &onWindow, nullptr);
    if (argc > 3 && std::string(argv[1]) == "survey")
        return surveyRun(argc, argv, argv[2], argv[3]);
    const std::string folder = std::filesystem::temp_directory_path().string() + "/orvane-bench-run";
    std::filesystem::remove_all(folder);
    const std::string cacheFolder = folder + "/tilecache";
    std::filesystem::create_directories(cacheFolder);
    const std::string picture = folder + "/photo.jpg";
    const std::string surveyPicture = folder + "/survey.jpg";
    for (const auto& [file, size] : {std::pair(picture, QSize(640, 480)), std::pair(surveyPicture, QSize(1024, 768))}) {
        QImage photo(size, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
        if (!photo.save(QString::fromStdString(file), "JPEG", 90)) {
            std::fprintf(stderr, "cannot write the photos\n");
            return 1;
        }
    }
    const std::string surveyProject = saveSurveyProject(folder + "/survey", surveyPicture);
    if (surveyProject.empty()) {
        std::fprintf(stderr, "cannot save the survey project\n");
        return 1;
    }

    BenchGoals goals;
    for (int cacheMB : kSurveyCacheMB) {
        const std::string memoryRow = "peak resident memory of an 8000-photo run in the window / (CacheMB " +
                                      std::to_string(cacheMB) + " + 300 MB)";
        const double memory = surveyRun(argv[0], surveyProject, cacheMB);
        if (memory < 0)
            goals.broken(memoryRow.c_str());
        else
            goals.check(memoryRow.c_str(), memory, 1.0);
    }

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
            const ProjectRun project = projectRun(kPhotos, paced);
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
