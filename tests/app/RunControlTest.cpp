// Run control, saving, export and the option windows of the shown project,
// with the stand-in engine doing the mapping.

#include "dialogs/options/GLobalOptionWidget.h"
#include "dialogs/options/OptionWidget.h"
#include "framework/core/Map.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "tests/app/support/ExportedFiles.h"
#include "tests/app/support/ProjectFixtures.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/project/network/LoopbackPeer.h"
#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/visualizer/plugins/RecordedCalls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <optional>
#include <sstream>

using namespace orvane::test;

namespace {

// The photos the engine has placed, as their results reach the window: it
// hands out each one's current frame once the photo is in the map and the
// mosaic.
int placedPhotos()
{
    int count = 0;
    for (const VisualizerCall& call : recordedVisualizerCalls().callsOf("updateFrame"))
        count += std::static_pointer_cast<Tarnel::MapFrame>(call.object)->type() == "CurrentFrame";
    return count;
}

// The frames of the newest map the visualizer was given.
std::size_t framesOfShownMap()
{
    const std::vector<VisualizerCall> maps = recordedVisualizerCalls().callsOf("setMap");
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    if (!maps.empty() && maps.back().object)
        std::static_pointer_cast<Tarnel::Map>(maps.back().object)->frames(frames);
    return frames.size();
}

// The boxes and dialogs are answered by whatever `answer` says at the time.
struct Road {
    explicit Road(const std::string& visualizer = WindowSetup().visualizer)
    {
        WindowSetup setup;
        setup.visualizer = visualizer;
        setup.answer = [this](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                icons.push_back(box->icon());
            return answer(modal);
        };
        harness = std::make_unique<WindowHarness>(setup);
    }

    MainWindow& window() { return harness->window(); }
    MainWindowData& d() { return harness->data(); }
    const std::vector<ModalSeen>& seen() { return harness->closer().seen(); }

    void open(const std::string& file)
    {
        ASSERT_TRUE(window().slotOpen(QString::fromStdString(file))) << harness->closer().describe().toStdString();
    }

    // Runs the shown project until the engine has placed its photos.
    void runToTheEnd(int photos)
    {
        recordedVisualizerCalls().clear();
        ASSERT_TRUE(window().slotStart());
        ASSERT_TRUE(waitUntil([&] { return placedPhotos() == photos; }, 120000)) << placedPhotos() << " placed";
    }

    // What was seen, without the progress dialogs of long work.
    std::vector<ModalSeen> boxes() { return harness->closer().seenWithoutProgress(); }

    ModalCloser::Answer answer = &ModalCloser::reject;
    // The icon of every message box, in order.
    std::vector<QMessageBox::Icon> icons;
    std::unique_ptr<WindowHarness> harness;
};

struct RunState {
    bool start, pause, stop, bar;
    bool operator==(const RunState& o) const
    {
        return start == o.start && pause == o.pause && stop == o.stop && bar == o.bar;
    }
};

std::ostream& operator<<(std::ostream& out, const RunState& s)
{
    return out << "start " << s.start << " pause " << s.pause << " stop " << s.stop << " bar " << s.bar;
}

// Types this name in the file dialog, answers No to the question whether to
// replace a file, then cancels the dialog.
ModalCloser::Answer chooseThenKeep(const QString& typed)
{
    auto asked = std::make_shared<bool>(false);
    return [typed, asked](QWidget* modal) {
        if (qobject_cast<QMessageBox*>(modal)) {
            *asked = true;
            return ModalCloser::pressButton("No")(modal);
        }
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (*asked || !files)
            return ModalCloser::reject(modal);
        // Queued: the dialog's own question runs a nested event loop, where
        // this answer must be free to come again.
        QMetaObject::invokeMethod(
            files,
            [files, typed] {
                ModalCloser::selectFileName(*files, typed);
                QMetaObject::invokeMethod(files, "accept");
            },
            Qt::QueuedConnection);
        return true;
    };
}

RunState runState(MainWindowData& d)
{
    return {d.actStart->isEnabled(), d.actPause->isEnabled(), d.actStop->isEnabled(), !d.progressBar->isHidden()};
}

const RunState kStarted{false, true, true, true}, kPaused{true, false, true, true}, kStopped{true, false, false, false};

}  // namespace

TEST(RunControl, StartPauseResumeAndStopSetTheActionsAndTheBar)
{
    Road road;
    MainWindowData& d = road.d();
    EXPECT_FALSE(road.window().slotStart()) << "no project";
    road.harness->call("MainWindow System Stop");
    road.harness->call("MainWindow System Pause");
    EXPECT_EQ(runState(d), (RunState{false, false, false, false}));

    road.open(makeLiveProject(tempDir() + "/live", "flight"));
    EXPECT_EQ(runState(d), kStopped);
    road.harness->call("MainWindow System Start");
    EXPECT_EQ(runState(d), kStarted);
    road.harness->call("MainWindow System Pause");
    EXPECT_EQ(runState(d), kPaused);
    road.harness->call("MainWindow System start");
    EXPECT_EQ(runState(d), kPaused) << "the words are compared exactly";
    road.harness->call("MainWindow System Start");
    EXPECT_EQ(runState(d), kStarted) << "resumed";
    road.harness->call("MainWindow System Stop");
    EXPECT_EQ(runState(d), kStopped);
    EXPECT_NE(road.harness->terminalText().indexOf("Project processed in "), -1);
}

TEST(RunControl, ARunEndsByItselfWithTheBarFullAndExportsItsResults)
{
    Road road;
    MainWindowData& d = road.d();
    const std::string folder = tempDir() + "/survey";
    const std::string file = makeSurveyProject(folder, "survey", 4);
    ASSERT_FALSE(file.empty());
    road.open(file);
    int highest = 0;
    QObject::connect(d.progressBar, &QProgressBar::valueChanged, [&](int value) { highest = std::max(highest, value); });
    road.runToTheEnd(4);
    EXPECT_TRUE(waitUntil([&] { return runState(d) == kStopped; }));
    EXPECT_EQ(highest, 10000) << "the bar went up to full";

    // The point cloud through its dialog: the suffix is added.
    const std::size_t boxes = road.boxes().size();
    road.answer = ModalCloser::chooseFile(QString::fromStdString(tempDir() + "/cloud"));
    road.harness->call("MainWindow Export *.ply");
    const std::string cloud = tempDir() + "/cloud.ply";
    std::size_t vertexLines = 0;
    const auto header = plyHeader(cloud, vertexLines);
    ASSERT_GE(header.size(), 3u) << readFile(cloud);
    EXPECT_EQ(header[0], "ply");
    EXPECT_EQ(header[1], "format ascii 1.0");
    EXPECT_EQ(header[2], "element vertex " + std::to_string(vertexLines));
    EXPECT_GT(vertexLines, 0u);
    ASSERT_EQ(road.boxes().size(), boxes + 2) << road.harness->closer().describe().toStdString();
    EXPECT_EQ(road.boxes()[boxes].title.toStdString(), "Save point cloud to a file.");
    EXPECT_EQ(road.boxes()[boxes + 1].title, "Export");
    EXPECT_EQ(road.boxes()[boxes + 1].text.toStdString(), "File exported to " + cloud);
    EXPECT_EQ(road.icons.back(), QMessageBox::Information) << "success is no warning";

    // The ortho image in both formats, of the same size; the png suffix is
    // added too.
    std::string sizes[2];
    int i = 0;
    for (const char* kind : {"png", "tif"}) {
        SCOPED_TRACE(kind);
        const std::string ortho = tempDir() + "/ortho." + kind;
        road.answer = ModalCloser::chooseFile(QString::fromStdString(tempDir() + "/ortho"));
        road.harness->call(std::string("MainWindow Export *.") + kind);
        ASSERT_TRUE(std::filesystem::exists(ortho)) << road.harness->closer().describe().toStdString();
        EXPECT_EQ(road.boxes().back().text.toStdString(), "File exported to " + ortho);
        sizes[i] = identifiedSize(ortho);
        int width = 0, height = 0;
        std::istringstream(sizes[i]) >> width >> height;
        EXPECT_GT(width, 1) << sizes[i];
        EXPECT_GT(height, 1) << sizes[i];
        const QImage read(QString::fromStdString(ortho));
        EXPECT_EQ(read.width(), width);
        EXPECT_EQ(read.height(), height);
        ++i;
    }
    EXPECT_EQ(sizes[0], sizes[1]);
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "/ortho.tfw"));

    // A name in the command needs no dialog and gets no box; a failure gets
    // one either way.
    const std::size_t before = road.boxes().size();
    road.answer = &ModalCloser::reject;
    EXPECT_TRUE(road.window().slotExport(QString::fromStdString(tempDir() + "/named.ply")));
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "/named.ply"));
    EXPECT_EQ(road.boxes().size(), before);
    EXPECT_FALSE(road.window().slotExport("*.ply")) << "dialog cancelled";
    EXPECT_EQ(road.boxes().size(), before + 1) << "only the dialog";
    struct Failure {
        QString file;
        std::string text;
    } failures[] = {
        {"*.PLY", "Can not export to *.PLY: the name must end in .ply, .png, .tif or .tiff."},
        {QString::fromStdString(tempDir() + "/missing/named.ply"),
         "Failed to export " + tempDir() + "/missing/named.ply: it could not be written."},
    };
    for (const Failure& f : failures) {
        EXPECT_FALSE(road.window().slotExport(f.file));
        EXPECT_EQ(road.boxes().back().title, "Export");
        EXPECT_EQ(road.boxes().back().text.toStdString().substr(0, f.text.size()), f.text);
        EXPECT_EQ(road.icons.back(), QMessageBox::Warning);
    }

    // Files the user did not pick in the dialog are replaced only when the
    // user agrees: a cloud named without its suffix, the ortho image's world
    // file. Kept, they keep what they held.
    writeFile(cloud, "kept cloud");
    writeFile(tempDir() + "/fresh.tfw", "kept world");
    struct Kept {
        const char* pattern;
        std::string typed;
        QString asked;
    } kept[] = {
        {"*.ply", tempDir() + "/cloud", "cloud.ply"},
        {"*.tif", tempDir() + "/fresh.tif", "fresh.tfw"},
    };
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.pattern);
        road.answer = chooseThenKeep(QString::fromStdString(k.typed));
        EXPECT_FALSE(road.window().slotExport(k.pattern));
        const auto seen = road.boxes();
        const ModalSeen& question =
            *std::find_if(seen.rbegin(), seen.rend(), [](const ModalSeen& b) { return b.className == "QMessageBox"; });
        EXPECT_TRUE(question.text.contains(k.asked)) << question.text.toStdString();
        EXPECT_EQ(question.buttons, (QStringList{"Yes", "No"}));
    }
    EXPECT_EQ(readFile(cloud), "kept cloud");
    EXPECT_EQ(readFile(tempDir() + "/fresh.tfw"), "kept world");
    EXPECT_FALSE(std::filesystem::exists(tempDir() + "/fresh.tif"));

    // ".tiff" is a tif; its world file is the tif's, replaced with a Yes.
    const ModalCloser::Answer choose = ModalCloser::chooseFile(QString::fromStdString(tempDir() + "/ortho.tiff"));
    road.answer = [&](QWidget* modal) {
        return qobject_cast<QMessageBox*>(modal) ? ModalCloser::pressButton("Yes")(modal) : choose(modal);
    };
    writeFile(tempDir() + "/ortho.tfw", "earlier world");
    EXPECT_TRUE(road.window().slotExport("*.tif")) << road.harness->closer().describe().toStdString();
    EXPECT_EQ(identifiedSize(tempDir() + "/ortho.tiff"), sizes[1]);
    EXPECT_NE(readFile(tempDir() + "/ortho.tfw"), "earlier world");
}

TEST(RunControl, NothingToExportBeforeARunIsSaid)
{
    Road road;
    road.open(makeImageProject(tempDir() + "/site", "site", {{108.9, 34.2, 500, 5, 5, 10}}));
    for (const char* pattern : {"*.ply", "*.png", "*.tif"}) {
        SCOPED_TRACE(pattern);
        const std::size_t before = road.boxes().size();
        EXPECT_FALSE(road.window().slotExport(pattern));
        ASSERT_EQ(road.boxes().size(), before + 1) << road.harness->closer().describe().toStdString();
        EXPECT_EQ(road.boxes().back().className, "QMessageBox") << "no file dialog first";
        EXPECT_EQ(road.boxes().back().text,
                  "Nothing to export yet: start the project, and export once it has mapped some photos.");
    }
}

TEST(Save, WritesTheProjectAndTellsAFailure)
{
    Road road;
    EXPECT_FALSE(road.window().slotSave(""));
    ASSERT_FALSE(road.seen().empty());
    EXPECT_EQ(road.seen().back().text, "No project is open to save!");

    const std::string file = makeImageProject(tempDir() + "/site", "site", {{108.9, 34.2, 500, 5, 5, 10}});
    road.open(file);
    road.d().project->projectName() = "renamed";
    road.harness->call("MainWindow Save");
    EXPECT_NE(readFile(file).find("<ProjectName value=\"renamed\"/>"), std::string::npos);

    const std::string other = tempDir() + "/copy.orv";
    EXPECT_TRUE(road.window().slotSave(QString::fromStdString(other)));
    EXPECT_NE(readFile(other).find("renamed"), std::string::npos);

    const std::size_t boxes = road.boxes().size();
    const std::string unwritable = tempDir() + "/missing/folder/site.orv";
    EXPECT_FALSE(road.window().slotSave(QString::fromStdString(unwritable)));
    ASSERT_EQ(road.boxes().size(), boxes + 1);
    EXPECT_EQ(road.boxes().back().text.toStdString(),
              "Failed to save the project to " + unwritable +
                  "\nThe files could not be written: is the disk full, or the folder not writable?");
}

// A project someone sent may hold links. What the program writes into the
// project on its own goes through none of them: Save and export refuse, name
// the link, and what it points to stays as it was, byte for byte. A file the
// user picks that is a link is replaced only after the question says so.
TEST(Save, AndExportRefuseLinksInsideTheProject)
{
    Road road;
    const std::string folder = tempDir() + "/survey";
    const std::string file = makeSurveyProject(folder, "survey", 4);
    ASSERT_FALSE(file.empty());
    road.open(file);
    const std::string other = tempDir() + "/photos";
    std::filesystem::create_directories(other);
    QImage photo(1024, 768, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/thumbnail")) {
        names.push_back(entry.path().filename().string());
        ASSERT_TRUE(photo.save(QString::fromStdString(other + "/" + names.back()), "JPEG"));
    }
    ASSERT_FALSE(names.empty());
    const std::string photoBytes = readFile(other + "/" + names.front());
    std::filesystem::remove_all(folder + "/thumbnail");
    std::filesystem::create_directory_symlink(other, folder + "/thumbnail");
    const std::string before = readFile(file);

    EXPECT_FALSE(road.window().slotSave(""));
    ASSERT_FALSE(road.boxes().empty());
    EXPECT_TRUE(road.boxes().back().text.contains(QString::fromStdString(folder + "/thumbnail is a link inside the "
                                                                                  "project folder")))
        << road.boxes().back().text.toStdString();
    for (const std::string& name : names)
        EXPECT_EQ(readFile(other + "/" + name), photoBytes) << name;
    EXPECT_EQ(readFile(file), before);

    road.runToTheEnd(4);
    const std::string tessara = folder + "/tessara";
    std::filesystem::create_directories(tessara);
    const std::string victim = tempDir() + "/victim.txt";
    writeFile(victim, "victim");

    // The world file beside the image is the export's own: refused.
    std::filesystem::create_symlink(victim, tessara + "/ortho.tfw");
    road.answer = ModalCloser::chooseFile(QString::fromStdString(tessara + "/ortho.tif"));
    EXPECT_FALSE(road.window().slotExport("*.tif"));
    EXPECT_EQ(road.boxes().back().title, "Export");
    EXPECT_TRUE(road.boxes().back().text.startsWith(QString::fromStdString(tessara + "/ortho.tfw is a link to " +
                                                                           victim)))
        << road.boxes().back().text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(tessara + "/ortho.tif"));
    std::filesystem::remove(tessara + "/ortho.tfw");

    // The image the user picks: the question says it is a link, and where to.
    std::filesystem::create_symlink(victim, tessara + "/picked.tif");
    road.answer = chooseThenKeep(QString::fromStdString(tessara + "/picked.tif"));
    EXPECT_FALSE(road.window().slotExport("*.tif"));
    const auto seen = road.boxes();
    const ModalSeen& question =
        *std::find_if(seen.rbegin(), seen.rend(), [](const ModalSeen& b) { return b.className == "QMessageBox"; });
    EXPECT_EQ(question.text.toStdString(), tessara + "/picked.tif is a link to " + victim + ". Exporting to it "
                                           "replaces " + victim + ", not the link. Replace it?");
    EXPECT_EQ(readFile(victim), "victim");
    EXPECT_FALSE(std::filesystem::exists(tessara + "/picked.tfw"));
}

TEST(OptionWindows, OpenWithAProjectAndTheGlobalOnesAlways)
{
    Road road;
    auto windowsOf = [](const char* className) {
        int n = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            n += widget->inherits(className) && widget->isVisible();
        return n;
    };
    road.harness->call("MainWindow RunOption");
    ASSERT_FALSE(road.seen().empty());
    EXPECT_EQ(road.seen().back().text, "Please open a project first!");
    EXPECT_EQ(windowsOf("OptionWidget"), 0);
    road.harness->call("MainWindow GlobalOption");
    EXPECT_EQ(windowsOf("GLobalOptionWidget"), 1);

    road.open(makeImageProject(tempDir() + "/site", "site", {{108.9, 34.2, 500, 5, 5, 10}}));
    road.harness->call("MainWindow RunOption");
    road.harness->call("MainWindow RunOption");
    EXPECT_EQ(windowsOf("OptionWidget"), 2);
    road.harness->call("MainWindow GlobalOption");
    EXPECT_EQ(windowsOf("GLobalOptionWidget"), 2);

    // An option window keeps its project usable after another one is shown.
    const std::weak_ptr<OrvaneProject> first = road.d().project;
    road.open(makeImageProject(tempDir() + "/next", "next", {{108.9, 34.2, 500, 5, 5, 10}}));
    EXPECT_FALSE(first.expired());
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("OptionWidget"))
            widget->close();
    EXPECT_TRUE(waitUntil([&] { return first.expired(); })) << "closed option windows let their project go";
}

TEST(RunControl, ShowingTheRunningProjectAgainKeepsItRunning)
{
    Road road;
    road.open(makeLiveProject(tempDir() + "/live", "flight"));
    ASSERT_TRUE(road.window().slotStart());
    ASSERT_TRUE(road.window().slotOpen(road.d().project));
    EXPECT_EQ(runState(road.d()), (RunState{true, true, true, true})) << "shown: Start as always; the run goes on";
    road.harness->call("MainWindow System Stop");
    EXPECT_EQ(runState(road.d()), kStopped);
}

// With a live project the user must see whether the stream is there (in the
// status bar and the log) and, during a run, what became of the frames
// received instead of a share of an unknown total.
TEST(RunControl, ALiveRunShowsItsLinkAndItsFrames)
{
    const RefusingPort reserved;
    Road road("qglmap");
    MainWindowData& d = road.d();
    const std::uint16_t port = reserved.port();
    const std::string at = "the stream at 127.0.0.1:" + std::to_string(port);
    const std::string waiting = "Waiting for " + at + ".";
    const std::string connected = "Connected to " + at + ".";
    const std::string dropped = "The stream at 127.0.0.1:" + std::to_string(port) + " dropped; waiting for it again.";
    road.open(makeLiveProject(tempDir() + "/live", "flight", port));
    const auto link = [&] { return d.linkLabel->isVisible() ? d.linkLabel->text().toStdString() : std::string(); };
    const auto logged = [&](const std::string& line) {
        return road.harness->terminalText().contains(QString::fromStdString(line));
    };

    ASSERT_TRUE(waitUntil([&] { return link() == waiting; })) << link();
    EXPECT_TRUE(logged(waiting));
    ASSERT_TRUE(road.window().slotStart());
    EXPECT_TRUE(d.progressBar->text().startsWith("0 received, 0 mapped, 0 skipped")) << d.progressBar->text().toStdString();

    auto peer = std::make_unique<LoopbackPeer>(port);
    ASSERT_TRUE(peer->acceptGreeted());
    ASSERT_TRUE(waitUntil([&] { return link() == connected; })) << link();
    EXPECT_TRUE(logged(connected));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(peer->send(nadirRawPacket(i, static_cast<unsigned char>(40 * i))));
        const std::string received = std::to_string(i + 1) + " received, ";
        ASSERT_TRUE(waitUntil([&] { return d.progressBar->text().startsWith(QString::fromStdString(received)); }))
            << d.progressBar->text().toStdString();
    }
    // "3 received, 1 mapped, 0 skipped, 2 not placed, 0 let go, 0 queued"
    ASSERT_TRUE(waitUntil([&] {
        const QStringList counts = d.progressBar->text().split(", ");
        int accounted = 0;
        for (int i = 1; i < counts.size(); ++i)
            accounted += counts[i].section(' ', 0, 0).toInt();
        return counts.size() == 6 && counts[0] == "3 received" && accounted == 3;
    })) << "every frame mapped, skipped, not placed, let go or queued: " << d.progressBar->text().toStdString();

    // The sender goes away altogether: the link stays down.
    peer.reset();
    ASSERT_TRUE(waitUntil([&] { return link() == dropped; })) << link();
    EXPECT_TRUE(logged(dropped));
    road.harness->call("MainWindow System Stop");
}

namespace {

constexpr int kSurveyPhotos = 8;

int processedLines(Road& road)
{
    return road.harness->terminalText().count("Project processed in ");
}

}  // namespace

// A run that starts over, after a Stop or by a second Start while it runs,
// maps with a new engine from the first photo: every marker waits again and
// the new map holds every photo.
class StartOver : public ::testing::TestWithParam<bool> {};

TEST_P(StartOver, MapsEveryPhotoAgain)
{
    const bool stopFirst = GetParam();
    Road road;
    MainWindowData& d = road.d();
    const std::string file = makeSurveyProject(tempDir() + "/survey", "survey", kSurveyPhotos);
    ASSERT_FALSE(file.empty());
    road.open(file);
    const SPtr<OrvaneDataset> dataset = d.project->dataset();
    ASSERT_TRUE(road.window().slotStart());
    ASSERT_TRUE(waitUntil([&] { return dataset->progress() > 0; }));
    if (stopFirst)
        road.harness->call("MainWindow System Stop");
    VisualizerCallLog& calls = recordedVisualizerCalls();
    calls.clear();
    road.harness->call("MainWindow System Start");

    const std::vector<VisualizerCall> made = calls.calls();
    EXPECT_TRUE(!made.empty() && made.front().operation == "clear") << "the earlier map goes";
    std::vector<SPtr<OrvaneFrame>> photos;
    d.project->frames(photos);
    std::vector<SPtr<Tarnel::GObject>> waiting;
    for (const VisualizerCall& call : made)
        if (call.operation == "updateFrame")
            waiting.push_back(call.object);
    EXPECT_EQ(waiting, std::vector<SPtr<Tarnel::GObject>>(photos.begin(), photos.end())) << "every photo waits again";
    EXPECT_EQ(d.progressBar->value(), 0);
    EXPECT_EQ(road.harness->terminalText().count("A new map begins from the first photo"), 1);

    // The closing command of the replaced run leaves the new one going.
    QCoreApplication::processEvents();
    if (processedLines(road) < 2) {
        EXPECT_EQ(runState(d), kStarted);
    }

    ASSERT_TRUE(waitUntil([&] { return processedLines(road) == 2; }, 120000)) << "the new run did not end";
    EXPECT_EQ(framesOfShownMap(), std::size_t(kSurveyPhotos));
}

INSTANTIATE_TEST_SUITE_P(RunControl, StartOver, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "AfterStop" : "WhileRunning"; });

// The run ends when its map is done: an export at that moment, as the
// window turns Start on again, writes the whole map.
TEST(RunControl, AnExportAtTheRunsEndHasTheWholeMap)
{
    Road road;
    MainWindowData& d = road.d();
    const std::string file = makeSurveyProject(tempDir() + "/survey", "survey", kSurveyPhotos);
    ASSERT_FALSE(file.empty());
    road.open(file);
    const std::string atEnd = tempDir() + "/at-end.ply";
    std::optional<bool> exported;
    QObject::connect(d.actStart, &QAction::changed, [&] {
        if (d.actStart->isEnabled() && !exported)
            exported = road.window().slotExport(QString::fromStdString(atEnd));
    });
    ASSERT_TRUE(road.window().slotStart());
    ASSERT_TRUE(waitUntil([&] { return exported.has_value(); }, 120000)) << "the run did not end";
    ASSERT_TRUE(*exported) << road.harness->closer().describe().toStdString();

    ASSERT_TRUE(waitUntil([&] { return placedPhotos() == kSurveyPhotos; }, 120000));
    const std::string later = tempDir() + "/later.ply";
    ASSERT_TRUE(road.window().slotExport(QString::fromStdString(later)));
    std::size_t atEndRows = 0, laterRows = 0;
    plyHeader(atEnd, atEndRows);
    plyHeader(later, laterRows);
    EXPECT_GT(laterRows, 0u);
    EXPECT_EQ(atEndRows, laterRows);
}

namespace {

// A photo that notes every thread that asks for its picture. On the GUI
// thread it gives none at once; elsewhere it waits at the gate first.
class GatedPhoto : public OrvaneFrame {
public:
    GatedPhoto(std::uint64_t id, const std::string& path, std::shared_future<void> gate)
        : OrvaneFrame(id, double(id)), gate_(std::move(gate))
    {
        _imagePath = path;
    }

    Tarnel::GImage image(int idx, int channel) override
    {
        if (idx == 0) {
            if (QThread::currentThread() == qApp->thread()) {
                ++guiReads;
                return Tarnel::GImage();
            }
            gate_.wait();
        }
        return OrvaneFrame::image(idx, channel);
    }

    static inline std::atomic<int> guiReads{0};

private:
    std::shared_future<void> gate_;
};

}  // namespace

// A photo may take seconds to read (a JPEG start followed by gigabytes of
// nothing) or be no photo at all: Start reads none, the run does, and the
// run that could read none says so when it ends.
TEST(RunControl, StartReadsNoPhoto)
{
    Road road;
    const std::string huge = tempDir() + "/huge.jpg";
    writeFile(huge, "\xff\xd8\xff");
    std::filesystem::resize_file(huge, std::uintmax_t(64) << 20);
    std::promise<void> opened;
    const std::shared_future<void> gate = opened.get_future().share();
    auto project = std::make_shared<OrvaneProject>();
    project->setDataset(std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{
        std::make_shared<GatedPhoto>(0, huge, gate), std::make_shared<GatedPhoto>(1, tempDir() + "/gone.jpg", gate)}));
    ASSERT_TRUE(road.window().slotOpen(project));

    const bool started = road.window().slotStart();
    EXPECT_EQ(GatedPhoto::guiReads, 0);
    ASSERT_TRUE(started);
    EXPECT_EQ(runState(road.d()), kStarted);
    opened.set_value();
    const QString none = QString::fromStdString("Failed to start: none of the 2 photos of the project can be read "
                                                "(the first: " + huge + ").");
    EXPECT_TRUE(waitUntil([&] { return !road.boxes().empty() && road.boxes().back().text == none; }, 120000))
        << road.harness->closer().describe().toStdString();
    EXPECT_EQ(runState(road.d()), kStopped);
    EXPECT_EQ(GatedPhoto::guiReads, 0);
}
