// A 500-photo project run through the stand-in engine with the built-in
// visualizer shown: the project's frames are marked on the map first (as
// the window does when it opens a project), then the run thread feeds the
// engine, and the engine's frames, maps, mosaic and current-frame events
// reach the visualizer from the engine's threads. A timer on the GUI thread
// measures the longest time its event loop was kept from running, less the
// time the thread stood ready while the kernel ran others (a loaded machine
// is not the program's stall). Goal: no stall longer than 50 ms.

#include "bench/support/BenchGoal.h"
#include "bench/support/ReadyWait.h"
#include "bench/support/SurveyFrame.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "framework/core/GEvent.h"
#include "framework/core/GObjectHandle.h"
#include "map/core/TileService.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "visualizer/VisualizerQGLMap.h"
#include "visualizer/map2d/SLAMFrameItemGroup.h"
#include "visualizer/map2d/Visualizer2D.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kPhotos = 500;
constexpr double kLimitMs = 50;

// A survey flown in north-south lines 150 m apart, a photo every 40 m, from
// 120 m, every photo read from the same file.
class SurveyFlight : public OrvaneDataset {
public:
    SurveyFlight(int count, const std::string& picture)
    {
        for (int i = 0; i < count; ++i)
            frames_.push_back(bench::surveyFrame(i, 50, picture));
    }

    SPtr<Tarnel::MapFrame> grabFrame() override
    {
        if (next_ >= frames_.size())
            return nullptr;
        // As the photo dataset does: the engine gets the pixels in memory.
        const SPtr<OrvaneFrame>& frame = frames_[next_++];
        frame->image(0, 0);
        return frame;
    }
    float progress() override { return float(next_) / float(frames_.size()); }
    bool frames(std::vector<SPtr<Tarnel::MapFrame>>& out) override
    {
        out.assign(frames_.begin(), frames_.end());
        return true;
    }

private:
    std::vector<SPtr<OrvaneFrame>> frames_;
    std::size_t next_ = 0;
};

// What the main window does with the results, on the thread that delivers
// them.
class Dispatcher : public Tarnel::GObjectHandle {
public:
    explicit Dispatcher(OrvaneVisualizer& visualizer) : visualizer_(visualizer) {}

    void handle(const SPtr<Tarnel::GObject>& object) override
    {
        if (auto frame = std::dynamic_pointer_cast<OrvaneFrame>(object)) {
            Point3d lonLatAlt;
            if (!homeSet_.exchange(true) && frame->lonLatAlt(lonLatAlt, 0)) {
                visualizer_.setHome(lonLatAlt, 1000.0f);
                visualizer_.goHome();
            }
        } else if (auto frame = std::dynamic_pointer_cast<Tarnel::MapFrame>(object)) {
            visualizer_.updateFrame(frame);
            if (frame->type() == "CurrentFrame")
                ++processed;
        } else if (std::dynamic_pointer_cast<Tarnel::CurrentFrameEvent>(object) ||
                   std::dynamic_pointer_cast<Tarnel::TileManager>(object)) {
            visualizer_.handle(object);
        } else if (auto map = std::dynamic_pointer_cast<Tarnel::Map>(object)) {
            visualizer_.setMap(map);
        }
    }

    std::atomic<int> processed{0};

private:
    OrvaneVisualizer& visualizer_;
    std::atomic<bool> homeSet_{false};
};

std::atomic<int> stops{0};

void onWindow(void*, std::string, std::string parameters)
{
    if (parameters == "System Stop")
        ++stops;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("TARNEL_LIBRARY_PATH", ORVANE_SDK_DIR, 1);
    QApplication app(argc, argv);
    Tarnel::Commands::Instance().RegisterCommand("MainWindow", &onWindow, nullptr);

    const std::string folder = std::filesystem::temp_directory_path().string() + "/orvane-bench-qglmap-run";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/tilecache");
    const std::string picture = folder + "/photo.jpg";
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(qRgb(90, 140, 60));
    if (!photo.save(QString::fromStdString(picture), "JPEG", 90)) {
        std::fprintf(stderr, "cannot write the photo\n");
        return 1;
    }

    Tarnel::Config& config = Tarnel::Config::Instance();
    config.stringTable.Set("MainWindow.MapCache", folder + "/mapcache");
    config.Insert("MainWindow.MapType", "GoogleMap");
    config.Insert("MainWindow.FrameStatus", "2");
    const SPtr<OrvaneVisualizer> visualizer = OrvaneVisualizer::create("qglmap");
    auto* builtIn = dynamic_cast<VisualizerQGLMap*>(visualizer.get());
    if (!builtIn) {
        std::fprintf(stderr, "no built-in visualizer\n");
        return 1;
    }
    // No tile server here: the base map looks only into its cache.
    core::TileService::Global()->accessMode = core::TileAccess::DatabaseOnly;
    visualizer->resize(1280, 800);
    visualizer->show();

    auto flight = std::make_shared<SurveyFlight>(kPhotos, picture);
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    flight->frames(frames);
    Dispatcher dispatcher(*visualizer);
    OrvaneProject project;
    project.setDataset(flight);
    Tarnel::Config& store = project.config();
    store.Insert("Tessara.Coordinate", "GPS");
    store.Insert("Tessara.MaxZoom", "19");
    store.Insert("Tessara.MinZoom", "15");
    store.Insert("Tessara.CacheMB", "200");
    store.Insert("Tessara.CacheFolder", folder + "/tilecache");
    project.setObjectHandle(&dispatcher);

    // The event loop's longest gap between two turns of a timer that wants
    // to run at every turn.
    QElapsedTimer sinceLast;
    qint64 waitedBefore = 0;
    qint64 longestNs = 0;
    qint64 longestWallNs = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 wall = sinceLast.nsecsElapsed();
        const qint64 waited = bench::readyWaitNs();
        longestWallNs = std::max(longestWallNs, wall);
        longestNs = std::max(longestNs, wall - (waited - waitedBefore));
        waitedBefore = waited;
        sinceLast.restart();
    });

    // The project opens: every photo is marked on the map.
    QElapsedTimer opening;
    opening.start();
    for (const SPtr<Tarnel::MapFrame>& frame : frames)
        visualizer->updateFrame(frame);
    while (builtIn->view2D()->markers()->size() < frames.size())
        app.processEvents(QEventLoop::AllEvents, 20);
    app.processEvents();
    std::printf("%zu photos marked in %.1f ms\n", frames.size(), opening.nsecsElapsed() / 1e6);

    QElapsedTimer run;
    run.start();
    waitedBefore = bench::readyWaitNs();
    sinceLast.start();
    heartbeat.start();
    project.start();
    while (stops == 0 || dispatcher.processed < kPhotos) {
        app.processEvents(QEventLoop::AllEvents, 20);
        if (run.elapsed() > 600000) {
            std::fprintf(stderr, "the run did not end: %d photos placed\n", dispatcher.processed.load());
            return 1;
        }
    }
    // What the run left for the view is shown as well.
    for (int i = 0; i < 50; ++i)
        app.processEvents(QEventLoop::AllEvents, 10);
    heartbeat.stop();
    project.stop();
    std::printf("%d photos placed in %.1f s; the longest stall of the GUI thread was %.1f ms (%.1f ms with the "
                "time it waited for a processor)\n",
                dispatcher.processed.load(), run.elapsed() / 1e3, longestNs / 1e6, longestWallNs / 1e6);

    BenchGoals goals;
    goals.check("GUI thread's longest stall in a 500-photo run with the visualizer shown, ms", longestNs / 1e6,
                kLimitMs);
    std::filesystem::remove_all(folder);
    return goals.exitCode();
}
