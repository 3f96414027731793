// The program's main road end to end, as a user walks it: a generated
// survey of 20 photos is opened from its saved project in the real window
// with the built-in visualizer and the engine stand-in, started, run to
// its end, and its point cloud and ortho image exported. The window's
// picture and the ortho image are kept in the build folder for the CI log.

#include "framework/core/GObjectHandle.h"
#include "framework/core/Map.h"
#include "framework/core/TileManager.h"
#include "map/core/TileService.h"
#include "project/project/OrvaneProject.h"
#include "tests/app/support/ExportedFiles.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/tileserver/TileServer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <string>

using namespace orvane::test;

namespace {

// Sits between the project and the window: passes every result on and
// notes when the engine has placed every photo. The run ends when the last
// photo is handed to the engine, which paints it a little later: its map
// then holds every photo, and the mosaic that follows has painted the last.
class ResultTap : public Tarnel::GObjectHandle {
public:
    ResultTap(Tarnel::GObjectHandle& window, std::size_t photos) : window_(window), photos_(photos) {}

    void handle(const SPtr<Tarnel::GObject>& object) override
    {
        if (auto map = std::dynamic_pointer_cast<Tarnel::Map>(object)) {
            std::vector<SPtr<Tarnel::MapFrame>> frames;
            if (map->frames(frames))
                placed_ = frames.size();
        } else if (std::dynamic_pointer_cast<Tarnel::TileManager>(object) && placed_ >= photos_) {
            painted_ = true;
        }
        window_.handle(object);
    }

    bool everyPhotoPainted() const { return painted_; }

private:
    Tarnel::GObjectHandle& window_;
    const std::size_t photos_;
    std::atomic<std::size_t> placed_{0};
    std::atomic<bool> painted_{false};
};

// The number of vertices an ASCII PLY file declares, and the lines of data
// after its header; -1 for both when the header is not a PLY header.
std::pair<long, long> plyVertices(const std::string& file)
{
    std::size_t rows = 0;
    const std::vector<std::string> header = plyHeader(file, rows);
    if (header.empty() || header[0] != "ply")
        return {-1, -1};
    long declared = -1;
    const std::string element = "element vertex ";
    for (const std::string& line : header)
        if (line.rfind(element, 0) == 0)
            declared = std::stol(line.substr(element.size()));
    return {declared, long(rows)};
}

// The share of the ortho image's pixels that show ground.
double coveredShare(const QImage& picture)
{
    long covered = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            covered += qAlpha(c) > 0 && (qRed(c) | qGreen(c) | qBlue(c)) != 0;
        }
    return double(covered) / double(picture.width() * picture.height());
}

}  // namespace

TEST(SurveyEndToEnd, OpenStartRunToTheEndAndExportEveryResult)
{
    const std::string survey = tempDir() + "/SampleSurvey";
    const std::string projectFile = survey + "/SampleSurvey.orv";
    const CommandResult generated =
        runCommand(std::string(SAMPLESURVEY_PROGRAM) + " --out '" + survey + "/images' --count 20 --size 640x480" +
                   " --height 60 --calib '" + survey + "/calib' --project '" + projectFile + "' 2>&1");
    ASSERT_EQ(generated.exitCode, 0) << generated.output;

    // The base map's tiles come from a loopback server in place of the web's.
    guiApp();
    TileServer tiles;
    ASSERT_TRUE(tiles.start());
    tiles.setDefaultReply(TileReply::jpeg());
    core::TileService::Global()->SetProxy(tiles.proxy());
    core::TileService::Global()->correctVersions = false;

    WindowSetup setup;
    setup.visualizer = "qglmap";
    WindowHarness harness(setup);
    MainWindow& window = harness.window();
    window.resize(1280, 960);
    window.show();

    ASSERT_TRUE(window.slotOpen(QString::fromStdString(projectFile)));
    MainWindowData& data = harness.data();
    ASSERT_TRUE(data.project);
    EXPECT_EQ(data.frameList->count(), 20);
    EXPECT_TRUE(data.actStart->isEnabled());

    ResultTap tap(window, 20);
    data.project->setObjectHandle(&tap);
    ASSERT_TRUE(window.slotStart());
    EXPECT_TRUE(data.actStop->isEnabled());
    // The run ends by itself after the last photo: its closing stop command
    // reaches the window, which disables Stop again.
    ASSERT_TRUE(waitUntil([&] { return !data.actStop->isEnabled(); }, 240000)) << harness.terminalText().toStdString();
    EXPECT_TRUE(data.actStart->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return tap.everyPhotoPainted(); }, 240000)) << harness.terminalText().toStdString();
    data.project->setObjectHandle(&window);
    // The engine took every photo as it is: calibrated, placed and draped.
    const std::string log = harness.terminalText().toStdString();
    for (const char* complaint : {"dropped", "no camera calibration", "not draped", "not placed", "does not look down"})
        EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << " in\n" << log;

    const std::string results = tempDir() + "/results";
    QDir().mkpath(QString::fromStdString(results));
    const std::string cloud = results + "/cloud.ply", png = results + "/ortho.png", tif = results + "/ortho.tif";
    for (const std::string& file : {cloud, png, tif})
        EXPECT_TRUE(window.slotExport(QString::fromStdString(file))) << file;

    const auto [declared, rows] = plyVertices(cloud);
    EXPECT_GT(declared, 0);
    EXPECT_EQ(rows, declared);
    const std::string size = identifiedSize(png);
    EXPECT_FALSE(size.empty());
    EXPECT_EQ(identifiedSize(tif), size);
    const QImage ortho(QString::fromStdString(png));
    ASSERT_FALSE(ortho.isNull());
    EXPECT_GT(ortho.width(), 100);
    EXPECT_GT(ortho.height(), 100);
    // Twenty overlapping photos cover a block: most of the image is ground.
    EXPECT_GT(coveredShare(ortho), 0.3);

    // For the CI log: the window at the end of the run, and the ortho image.
    QApplication::processEvents();
    const QImage picture = window.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath(ORVANE_SCREENSHOT_DIR);
    const QString shot = QString(ORVANE_SCREENSHOT_DIR) + "/end-to-end-survey.png";
    const QString orthoCopy = QString(ORVANE_SCREENSHOT_DIR) + "/end-to-end-ortho.png";
    EXPECT_TRUE(picture.save(shot));
    QFile::remove(orthoCopy);
    EXPECT_TRUE(QFile::copy(QString::fromStdString(png), orthoCopy));
    std::printf("Screenshot of the window after the run: %s\nOrtho image: %s\n", shot.toLocal8Bit().constData(),
                orthoCopy.toLocal8Bit().constData());
}
