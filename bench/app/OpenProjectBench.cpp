// Opening a 2,000-frame image project in the window (with the recording
// visualizer plug-in), against the frame list's addFrames alone on the same
// frames. The window's share is the whole open less the project's own open
// (reading the file, the dataset and its thumbnails), measured on a
// separate project object in the same round; goal: within 2x of addFrames,
// so showing a project costs little beyond listing its frames.

#include "app/MainWindow.h"
#include "bench/support/BenchGoal.h"
#include "bench/support/FrameListDataset.h"
#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "project/dataset/OrvaneDataset.h"
#include "framework/config/Config.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 2000;
constexpr double kGoal = 2.0;

// Frames of a survey grid with their thumbnails, saved with the project.
// Their photo files are there (empty: the thumbnails are what is shown), as
// a project's are; the window tells the user of missing ones with a box.
std::vector<SPtr<Tarnel::MapFrame>> gridFrames(const std::string& folder)
{
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    std::filesystem::create_directories(folder + "/img");
    for (int i = 0; i < kFrames; ++i) {
        auto frame = std::make_shared<OrvaneFrame>(std::uint64_t(i), 1496318400.0 + i);
        frame->_imagePath = folder + "/img/DJI_" + std::to_string(10000 + i) + ".JPG";
        std::ofstream{frame->_imagePath};
        frame->_cameraName = "Cam";
        frame->_camera = Tarnel::Camera({4000, 3000, 3000, 3000, 2000, 1500});
        frame->_gpsAttitude = {113.9 + 0.0001 * (i % 50), 22.5 + 0.0001 * (i / 50), 180, 5, 5, 10, 100, 3,
                               -90, 0, 0, 1, 10, 1};
        Tarnel::GImage thumbnail(128, 96, 24);
        for (int p = 0; p < 128 * 96 * 4; ++p)
            thumbnail.data[p] = static_cast<unsigned char>(i + p);
        frame->setImage(thumbnail, 1);
        frames.push_back(frame);
    }
    return frames;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // As the program starts: the library search looks beside the program,
    // where the engine stand-in and the visualizer plug-ins are built.
    Tarnel::Config::Instance().ParseMain(argc, argv);
    Tarnel::Config::Instance().Insert("MainWindow.Visualizer", "rec");

    const std::string folder = home.path().toStdString() + "/survey";
    {
        OrvaneProject made;
        made.projectName() = "survey";
        made.projectFolder() = folder;
        made.projectType() = "Images";
        made.setDataset(std::make_shared<bench::FrameListDataset>(gridFrames(folder)));
        if (!made.save("")) {
            std::fprintf(stderr, "could not save the project\n");
            return 2;
        }
    }
    const std::string file = folder + "/survey.orv";

    MainWindow window;
    BenchGoals goals;
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        Clock::time_point start = Clock::now();
        auto alone = std::make_shared<OrvaneProject>();
        if (!alone->open(file))
            break;
        const double projectOpen = secondsSince(start);

        std::vector<SPtr<OrvaneFrame>> frames;
        alone->frames(frames);
        OrvaneFrameListWidget list(nullptr, {});
        start = Clock::now();
        list.addFrames(frames);
        const double addFrames = secondsSince(start);

        window.slotClear();
        start = Clock::now();
        if (!window.slotOpen(QString::fromStdString(file)))
            break;
        const double windowOpen = secondsSince(start);
        const double share = windowOpen - projectOpen;
        std::printf("run %d: %zu frames, project open %.3f s, window open %.3f s, window's share %.3f s, "
                    "addFrames %.3f s\n",
                    run, frames.size(), projectOpen, windowOpen, share, addFrames);
        if (frames.size() != std::size_t(kFrames))
            break;
        ratios.push_back(share / addFrames);
    }
    goals.checkRuns("window: open a 2,000-frame project / addFrames", ratios, kGoal);
    return goals.exitCode();
}
