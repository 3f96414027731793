// A photo project run through the stand-in engine, against the engine's own
// pace, and the memory such a run takes:
//  - 500 photos of a drone camera's size (4000 x 3000), run in the window
//    as a user runs them (the project opened, the frame panel shown,
//    Start), each run taken in turn with the same photos fed to an engine
//    instance as fast as it takes them, with the project's settings. Goals:
//    the window's run within 1.1 times the engine's time, every photo
//    placed, and each photo decoded once (whole-picture decodes counted at
//    libjpeg's entry).
//  - 8000 photos of a survey whose mosaic is far larger than
//    "Tessara.CacheMB" (100, then 1000), run as a user runs them: the project
//    opened in the window (frames listed with their thumbnails and marked on
//    the map), started and run to its end, once for each cache size (a run
//    takes minutes). The program's resident memory is sampled from before
//    the window is built to the end. Goal: its peak within the cache budget
//    plus 300 MB for everything else.

#include "bench/support/BenchGoal.h"
#include "bench/support/DronePhotos.h"
#include "bench/support/FrameListDataset.h"
#include "bench/support/SurveyFrame.h"
#include "app/CommandAction.h"
#include "app/FrameVisualizer.h"
#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "framework/core/GObjectHandle.h"
#include "project/dataset/DatasetImages.h"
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
#include "tests/support/decodes/JpegDecodes.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QString>
#include <QTabWidget>
#include <QTimer>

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

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDronePhotos = 500;
constexpr int kDroneWidth = 4000;
constexpr int kDroneHeight = 3000;
constexpr int kSurvey = 8000;
constexpr int kSurveyCacheMB[] = {100, 1000};
// Everything the program holds besides the mosaic's tiles: its libraries,
// the window, the frames with their thumbnails, pictures in flight, the
// map's frames and ground points, the allocator's own slack.
constexpr int kSurveyAllowanceMB = 300;

// Counts the frames the engine placed, keeping none of them.
class Counter : public Tarnel::GObjectHandle {
public:
    void handle(const SPtr<Tarnel::GObject>& object) override
    {
        const auto frame = std::dynamic_pointer_cast<Tarnel::MapFrame>(object);
        if (!frame || frame->type() != "CurrentFrame")
            return;
        std::lock_guard<std::mutex> guard(lock_);
        ++processed_;
        lastProcessed_ = Clock::now();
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
    int processed_ = 0;
    Clock::time_point lastProcessed_;
};

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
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

// Photos whose marker shows that the engine has placed them, of the first
// `photos` frames: done with, or the engine's current frame, which keeps the
// "start" icon until the next one (the last photo keeps it after the run).
std::size_t placedPhotos(const SLAMFrameItemGroup& markers, int photos)
{
    const qint64 finished = markers.icon(SLAMFrameItemGroup::Finished).cacheKey();
    const qint64 current = markers.icon(SLAMFrameItemGroup::Start).cacheKey();
    std::size_t placed = 0;
    for (int id = 0; id < photos; ++id)
        if (const SLAMFrameItem* marker = markers.marker(std::uint64_t(id))) {
            const qint64 shown = marker->icon().cacheKey();
            placed += shown == finished || shown == current;
        }
    return placed;
}

// A run started in the window, watched until every photo is placed and the
// run has ended, or nothing happened for a minute: the photos placed, and
// when the last of them was.
struct Watched {
    std::size_t placed = 0;
    Clock::time_point lastPlaced;
};

Watched watchRun(MainWindow& window, const SLAMFrameItemGroup& markers, int photos)
{
    Watched watched;
    watched.lastPlaced = Clock::now();
    for (Clock::time_point lastChange = Clock::now(); Clock::now() - lastChange < std::chrono::seconds(60);) {
        // The window's events for 20 ms, then a look: looking after every
        // event would keep the GUI thread busy with the benchmark's own
        // counting.
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
        const std::size_t now = placedPhotos(markers, photos);
        if (now != watched.placed) {
            watched.placed = now;
            watched.lastPlaced = lastChange = Clock::now();
        }
        if (watched.placed == std::size_t(photos) && !window.data()->actStop->isEnabled())
            break;
    }
    return watched;
}

// The window as a user has it, with the built-in visualizer; no tile
// server: the base map looks only into its cache.
void showWindow(MainWindow& window)
{
    core::TileService::Global()->accessMode = core::TileAccess::DatabaseOnly;
    window.resize(1280, 960);
    window.show();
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
        showWindow(window);
        auto* visualizer = dynamic_cast<VisualizerQGLMap*>(window.data()->visualizer.get());
        if (visualizer && window.slotOpen(QString::fromStdString(file))) {
            window.data()->project->config().Insert("Tessara.CacheMB", cacheMB);
            app.processEvents();
            beforeStart = residentKilobytes();
            const Clock::time_point start = Clock::now();
            window.slotStart();
            placed = watchRun(window, *visualizer->view2D()->markers(), kSurvey).placed;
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

// The drone survey: 500 photos of a drone camera's size, one tagged JPEG
// linked under every name, opened from an image list, given their camera's
// calibration and saved with their thumbnails, as the wizard does. Empty
// when a tool failed.
std::string saveDroneProject(const std::string& folder)
{
    std::vector<std::string> files = bench::makeDronePhotos(folder + "/images", 1);
    if (files.empty())
        return std::string();
    for (int i = 1; i < kDronePhotos; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/images/img%03d.jpg", i);
        files.push_back(folder + name);
        std::filesystem::create_hard_link(files.front(), files.back());
    }
    auto dataset = std::make_shared<DatasetImages>();
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    if (!dataset->open(bench::writeImageList(folder, files)) || !dataset->frames(frames))
        return std::string();
    for (const SPtr<Tarnel::MapFrame>& frame : frames)
        if (auto photo = std::dynamic_pointer_cast<OrvaneFrame>(frame))
            photo->_camera = Tarnel::Camera({kDroneWidth, kDroneHeight, 3000, 3000, 2000, 1500});
    OrvaneProject made;
    made.projectName() = "drone";
    made.projectFolder() = folder;
    made.projectType() = "Images";
    made.setDataset(dataset);
    return made.save("") ? folder + "/drone.orv" : std::string();
}

struct PaceRun {
    double seconds = -1;
    std::size_t placed = 0;
    int decodes = 0;
};

int droneDecodes()
{
    return orvane::test::fullJpegDecodes(kDroneWidth, kDroneHeight);
}

// The engine alone: the project opened as the window opens it, its photos
// fed to an engine instance with the project's settings as fast as it
// takes them.
PaceRun engineAlone(const std::string& file)
{
    PaceRun result;
    OrvaneProject project;
    const SPtr<OrvaneSystem> engine = createOrvaneSystem();
    if (!engine || !project.open(file) || !project.dataset())
        return result;
    Counter counter;
    engine->call("SetConfig", &project.config());
    engine->setObjectHandle(&counter);
    OrvaneDataset& dataset = *project.dataset();
    const int decodes = droneDecodes();
    const Clock::time_point start = Clock::now();
    int photos = 0;
    for (SPtr<Tarnel::MapFrame> frame; (frame = dataset.grabFrame()); ++photos)
        engine->processFrame(frame);
    if (!counter.waitProcessed(photos))
        return result;
    result.seconds = std::chrono::duration<double>(counter.lastProcessed() - start).count();
    result.placed = std::size_t(counter.processed());
    result.decodes = droneDecodes() - decodes;
    return result;
}

// The project opened in the window with the frame panel shown, started and
// watched until every photo is placed.
PaceRun windowRun(QApplication& app, MainWindow& window, const std::string& file)
{
    PaceRun result;
    auto* visualizer = dynamic_cast<VisualizerQGLMap*>(window.data()->visualizer.get());
    if (!visualizer || !window.slotOpen(QString::fromStdString(file)))
        return result;
    window.data()->upperTabs->setCurrentWidget(window.data()->frameVisualizer);
    app.processEvents();
    const int decodes = droneDecodes();
    const Clock::time_point start = Clock::now();
    if (!window.slotStart())
        return result;
    const Watched watched = watchRun(window, *visualizer->view2D()->markers(), kDronePhotos);
    result.seconds = std::chrono::duration<double>(watched.lastPlaced - start).count();
    result.placed = watched.placed;
    result.decodes = droneDecodes() - decodes;
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("TARNEL_LIBRARY_PATH", ORVANE_SDK_DIR, 1);
    if (argc > 3 && std::string(argv[1]) == "survey")
        return surveyRun(argc, argv, argv[2], argv[3]);
    // Of this process alone: others may run the same benchmark meanwhile.
    const std::string folder =
        std::filesystem::temp_directory_path().string() + "/orvane-bench-run-" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    const std::string surveyPicture = folder + "/survey.jpg";
    std::filesystem::create_directories(folder);
    QImage photo(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    if (!photo.save(QString::fromStdString(surveyPicture), "JPEG", 90)) {
        std::fprintf(stderr, "cannot write the photos\n");
        return 1;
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

    const std::string home = folder + "/home";
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Tarnel::Config::Instance().Insert("MainWindow.Visualizer", "qglmap");
    const std::string droneProject = saveDroneProject(folder + "/drone");
    if (droneProject.empty()) {
        std::fprintf(stderr, "cannot make the drone photos\n");
        return 1;
    }
    std::vector<double> pace, decodes, lost;
    {
        MainWindow window;
        showWindow(window);
        for (int run = 0; run < kBenchRuns; ++run) {
            const PaceRun alone = engineAlone(droneProject);
            const PaceRun shown = windowRun(app, window, droneProject);
            if (alone.seconds <= 0 || shown.seconds <= 0) {
                std::fprintf(stderr, "a run did not finish\n");
                return 1;
            }
            std::printf("run %d: engine alone %.1f s (%zu photos placed, %d decoded), in the window %.1f s (%zu "
                        "placed, %d decoded), for %d photos\n",
                        run + 1, alone.seconds, alone.placed, alone.decodes, shown.seconds, shown.placed,
                        shown.decodes, kDronePhotos);
            pace.push_back(shown.seconds / alone.seconds);
            decodes.push_back(double(shown.decodes) / kDronePhotos);
            lost.push_back(double(kDronePhotos) - double(shown.placed));
        }
    }
    goals.checkRuns("photo run in the window, 500 photos of 4000x3000 / the engine alone", pace, 1.1);
    goals.checkRuns("photo decodes in the window's run / photos", decodes, 1.0);
    goals.checkRuns("photos not placed in the window's runs", lost, 0);
    std::filesystem::remove_all(folder);
    return goals.exitCode();
}
