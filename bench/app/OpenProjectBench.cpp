// Opening an 8,000-photo survey in the window (with the built-in visualizer,
// as the program shows it), against opening the same project file with
// OrvaneProject::open alone, each run taking the two in turn. Goals:
//  - the window's whole open (reading the project, listing its frames and
//    marking them on the map: both are there when it returns) within 1.5
//    times the plain open;
//  - the GUI thread never held for more than 100 ms while the window opens
//    it: a timer on the GUI thread measures the longest wait between its
//    ticks, from the call to its return.

#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "bench/support/BenchGoal.h"
#include "bench/support/FrameListDataset.h"
#include "bench/support/SurveyFrame.h"
#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "framework/config/Config.h"
#include "map/core/TileService.h"
#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "visualizer/VisualizerQGLMap.h"
#include "visualizer/map2d/SLAMFrameItemGroup.h"
#include "visualizer/map2d/Visualizer2D.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPhotos = 8000;
// The plain open takes some 50 ms, so one round is easily thrown off by the
// rest of the machine: the medians of this many rounds are steady.
constexpr int kRounds = 15;
constexpr double kOpenGoal = 1.5;
constexpr double kGapGoalSeconds = 0.100;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The survey's image project, saved with a thumbnail per photo as the
// wizard saves one; its photos are links to one 1024 x 768 JPEG.
std::string saveSurvey(const std::string& folder)
{
    std::filesystem::create_directories(folder + "/images");
    const std::string photo = folder + "/photo.jpg";
    QImage picture(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    if (!picture.save(QString::fromStdString(photo), "JPEG", 90))
        return std::string();
    const Tarnel::GImage thumbnail = makeThumbnail(photo);
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    for (int i = 0; i < kPhotos; ++i) {
        const std::string path = folder + "/images/DJI_" + std::to_string(10000 + i) + ".JPG";
        std::filesystem::create_hard_link(photo, path);
        auto frame = bench::surveyFrame(i, 100, path);
        frame->_cameraName = "Cam";
        frame->setImage(thumbnail, 1);
        frames.push_back(frame);
    }
    OrvaneProject made;
    made.projectName() = "survey";
    made.projectFolder() = folder;
    made.projectType() = "Images";
    made.setDataset(std::make_shared<bench::FrameListDataset>(std::move(frames)));
    return made.save("") ? folder + "/survey.orv" : std::string();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The longest the GUI thread went without serving its events while `work`
// ran on it.
template <typename Work>
double longestGap(Work work)
{
    Clock::time_point last = Clock::now();
    double longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, secondsSince(last));
        last = Clock::now();
    });
    ticks.start(2);
    work();
    ticks.stop();
    return std::max(longest, secondsSince(last));
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // As the program starts: the library search looks beside the program,
    // where the engine stand-in is built.
    Tarnel::Config::Instance().ParseMain(argc, argv);
    Tarnel::Config::Instance().Insert("MainWindow.Visualizer", "qglmap");

    BenchGoals goals;
    const char* const openRow = "window: open an 8,000-photo survey / OrvaneProject::open";
    const char* const gapRow = "window: longest GUI gap while an 8,000-photo survey opens / 100 ms";
    const std::string file = saveSurvey(home.path().toStdString() + "/survey");
    if (file.empty()) {
        std::fprintf(stderr, "could not save the survey\n");
        goals.broken(openRow);
        goals.broken(gapRow);
        return goals.exitCode();
    }

    MainWindow window;
    // No tile server here: the base map looks only into its cache.
    core::TileService::Global()->accessMode = core::TileAccess::DatabaseOnly;
    window.resize(1280, 960);
    window.show();
    app.processEvents();
    auto* builtIn = dynamic_cast<VisualizerQGLMap*>(window.data()->visualizer.get());
    const SLAMFrameItemGroup* markers = builtIn ? builtIn->view2D()->markers() : nullptr;
    std::vector<double> projectOpens, windowOpens, gapRatios;
    // As in the window, the survey opened before is still there while the
    // next one opens, and goes only after it.
    std::vector<SPtr<OrvaneFrame>> openedBefore;
    for (int run = 0; run < kRounds; ++run) {
        Clock::time_point start = Clock::now();
        std::vector<SPtr<OrvaneFrame>> frames;
        {
            OrvaneProject alone;
            if (!alone.open(file) || !alone.frames(frames) || frames.size() != std::size_t(kPhotos))
                break;
        }
        const double projectOpen = secondsSince(start);
        openedBefore.swap(frames);
        frames.clear();

        bool opened = false;
        double windowOpen = 0;
        const double gap = longestGap([&] {
            start = Clock::now();
            opened = window.slotOpen(QString::fromStdString(file));
            windowOpen = secondsSince(start);
        });
        const int listed = window.data()->frameList->count();
        const std::size_t marked = markers ? markers->size() : 0;
        std::printf("run %d: project open %.3f s, window open %.3f s (%d frames listed, %zu marked), longest GUI "
                    "gap %.0f ms\n",
                    run + 1, projectOpen, windowOpen, listed, marked, gap * 1e3);
        if (!opened || listed != kPhotos || marked != std::size_t(kPhotos))
            break;
        projectOpens.push_back(projectOpen);
        windowOpens.push_back(windowOpen);
        gapRatios.push_back(gap / kGapGoalSeconds);
    }
    // The median of each, then their ratio: the ratio of one round divides
    // two times the rest of the machine may each throw off.
    if (windowOpens.size() == std::size_t(kRounds))
        goals.check(openRow, median(windowOpens) / median(projectOpens), kOpenGoal);
    else
        goals.broken(openRow);
    goals.checkRuns(gapRow, gapRatios, 1.0);
    return goals.exitCode();
}
