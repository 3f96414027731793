// The window's project road up to the run: opening project files and
// GeoTIFFs, the history, dropped files, and what a replaced project may
// still send.

#include "app/OpenHistory.h"
#include "app/QuitOnClose.h"
#include "dialogs/wizard/NewWidzard.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "framework/core/GEvent.h"
#include "project/project/OrvaneProject.h"
#include "tests/app/support/ProjectFixtures.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/RelocatedRun.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/visualizer/plugins/RecordedCalls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>
#include <thread>

using namespace orvane::test;

namespace {

class TestMapFrame : public Tarnel::MapFrame {
public:
    TestMapFrame() : Tarnel::MapFrame(7, 0) {}
    std::string type() override { return "TestMapFrame"; }
};

std::string triple(double x, double y, double z)
{
    std::ostringstream text;
    text.precision(17);
    text << x << ',' << y << ',' << z;
    return text.str();
}

std::vector<std::string> operations(const std::vector<VisualizerCall>& calls)
{
    std::vector<std::string> lines;
    for (const VisualizerCall& call : calls)
        lines.push_back(call.operation + " " + call.arguments);
    return lines;
}

std::string firstLine(const std::string& file)
{
    const std::string text = readFile(file);
    return text.substr(0, text.find('\n'));
}

std::string historyFile()
{
    return Tarnel::Config::Instance().GetString("MainWindow.HistoryFile", "");
}

// Four frames: no fix; a fix with a vague height; a fix with a good height;
// one more.
const std::vector<GpsAttitudeVector> kRecords = {
    {},
    {108.9, 34.2, 500, 5, 5, 10, 120, 50},
    {108.91, 34.21, 510, 5, 5, 10, 130, 3},
    {108.92, 34.22, 520, 5, 5, 10, 140, 3},
};

}  // namespace

TEST(OpenProject, ShowsItsFramesSetsHomeAndOffsetAndEnablesTheProjectActions)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    const std::string file = makeImageProject(tempDir() + "/site", "site", kRecords);
    VisualizerCallLog& calls = recordedVisualizerCalls();
    calls.clear();

    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(file))) << harness.closer().describe().toStdString();

    EXPECT_EQ(operations(calls.calls()), (std::vector<std::string>{
                                             "clear ",
                                             "updateFrame 0",
                                             "updateFrame 1",
                                             "setHome " + triple(108.9, 34.2, 500) + " 1000",
                                             "goHome ",
                                             "updateFrame 2",
                                             "setHome " + triple(108.91, 34.21, 510) + " 1000",
                                             "goHome ",
                                             "setOffset " + triple(0, 0, 130 - 510),
                                             "updateFrame 3",
                                             "handle null",
                                             "setMap null",
                                         }));
    ASSERT_TRUE(d.project);
    EXPECT_EQ(d.project->config().GetDouble("OffsetZ", 1), -380);
    EXPECT_EQ(d.project->config().GetDouble("OffsetX", 1), 0);
    EXPECT_EQ(harness.window().windowTitle(), "Orvane Project: site");
    EXPECT_NE(harness.terminalText().indexOf("Project site opened."), -1);
    EXPECT_NE(harness.stderrLog().text().find("Orvane:3 Project site opened.\n"), std::string::npos);
    EXPECT_EQ(d.frameList->count(), 4);
    EXPECT_FALSE(d.lowerTabs->isHidden());
    EXPECT_TRUE(d.actStart->isEnabled());
    EXPECT_TRUE(d.actProjectOptions->isEnabled());
    EXPECT_TRUE(d.actHome->isEnabled());
    EXPECT_FALSE(d.actPause->isEnabled());
    EXPECT_FALSE(d.actStop->isEnabled());
    EXPECT_EQ(d.lastOpenFile, QString::fromStdString(file));
    EXPECT_EQ(readFile(historyFile()), file + "\n");
    EXPECT_TRUE(harness.closer().seen().empty() ||
                harness.closer().seen().front().className == "QProgressDialog")
        << harness.closer().describe().toStdString();

    // The same file again: a new project object in its place, and the
    // history keeps one line for it.
    const SPtr<OrvaneProject> first = d.project;
    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(file)));
    EXPECT_NE(d.project, first);
    EXPECT_EQ(readFile(historyFile()), file + "\n");
}

TEST(OpenProject, ALiveProjectWithoutPeerShowsTheFramePanelAndWaitsForItsFirstFrame)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    Tarnel::Config::Instance().GetInt("HomeSetted", 0) = 1;
    const std::string file = makeLiveProject(tempDir() + "/live", "flight");

    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(file)));
    EXPECT_TRUE(d.lowerTabs->isHidden());
    EXPECT_EQ(d.upperTabs->currentWidget(), d.frameVisualizer);
    EXPECT_EQ(Tarnel::Config::Instance().GetInt("HomeSetted", 1), 0);
    EXPECT_EQ(d.frameList->count(), 0);
    EXPECT_EQ(harness.window().windowTitle(), "Orvane Project: flight");
    EXPECT_TRUE(d.actStart->isEnabled());
}

TEST(OpenProject, ARelativeNameEntersTheHistoryAsAnAbsolutePath)
{
    WindowHarness harness;
    const std::string file = makeLiveProject(tempDir() + "/projects/live", "flight");
    std::filesystem::current_path(tempDir() + "/projects");

    ASSERT_TRUE(harness.window().slotOpen("live/flight.orv"));
    EXPECT_EQ(readFile(historyFile()), file + "\n");
    EXPECT_EQ(harness.data().lastOpenFile, QString::fromStdString(file));
}

TEST(OpenProject, AFileThatFailsToOpenLeavesTheShownProjectAndTheHistory)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    const std::string good = makeImageProject(tempDir() + "/site", "site", kRecords);
    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(good)));
    const SPtr<OrvaneProject> shown = d.project;
    const std::string history = readFile(historyFile());

    // An image project whose frame list is gone.
    const std::string corrupt = tempDir() + "/corrupt.orv";
    writeFile(corrupt, "<?xml version=\"1.0\"?>\n<project>\n<ProjectName value=\"broken\"/>\n"
                       "<ProjectType value=\"Images\"/>\n</project>\n");
    EXPECT_FALSE(harness.window().slotOpen(QString::fromStdString(corrupt)));
    ASSERT_FALSE(harness.closer().seen().empty());
    EXPECT_EQ(harness.closer().seen().back().text.toStdString(), "Failed to open project " + corrupt);

    // Files the program cannot open say so in the status bar only.
    std::filesystem::create_directories(tempDir() + "/folder.orv");
    std::filesystem::create_directories(tempDir() + "/plain");
    const std::string notes = tempDir() + "/notes.txt", upper = tempDir() + "/SITE.ORV";
    writeFile(notes, "x");
    writeFile(upper, readFile(good));
    const std::size_t boxes = harness.closer().seen().size();
    recordedVisualizerCalls().clear();
    for (const std::string& file : {notes, upper, tempDir() + "/plain", tempDir() + "/noSuffix"}) {
        EXPECT_FALSE(harness.window().slotOpen(QString::fromStdString(file))) << file;
        EXPECT_EQ(d.statusLabel->text().toStdString(), "Cannot open file " + file);
    }
    EXPECT_EQ(harness.closer().seen().size(), boxes);
    EXPECT_TRUE(recordedVisualizerCalls().calls().empty()) << "nothing is reset";
    EXPECT_EQ(d.project, shown);
    EXPECT_EQ(harness.window().windowTitle(), "Orvane Project: site");
    EXPECT_EQ(readFile(historyFile()), history);
}

TEST(OpenProject, AFileThatIsNoProjectIsRefusedWithTheBox)
{
    WindowHarness harness;
    for (const std::string& text : {std::string("just one line of garbage\n"), std::string("\x7f\x01\xfe\n\x02", 5)}) {
        const std::string file = tempDir() + "/garbage.orv";
        writeFile(file, text);
        EXPECT_FALSE(harness.window().slotOpen(QString::fromStdString(file)));
        ASSERT_FALSE(harness.closer().seen().empty());
        EXPECT_EQ(harness.closer().seen().back().text.toStdString(), "Failed to open project " + file);
        EXPECT_FALSE(harness.data().project);
        EXPECT_FALSE(harness.data().actStart->isEnabled());
    }
}

// Photos moved away from their project: the open says so, a run none of
// whose photos can be read ends at once and says it could not start, and a
// run that has to leave photos out says so when it ends.
TEST(OpenProject, MovedPhotosAreToldAtOpenStartAndTheEndOfTheRun)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    const std::string folder = tempDir() + "/site";
    const std::string file = makeImageProject(folder, "site", {kRecords[2], kRecords[3]});
    std::filesystem::rename(folder + "/img", folder + "/moved");
    auto lastBox = [&] {
        const auto boxes = harness.closer().seenWithoutProgress();
        return boxes.empty() ? std::string() : boxes.back().text.toStdString();
    };

    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(file)));
    EXPECT_EQ(lastBox(), "Photos of project site are missing: 2 of 2. The first was expected at " + folder +
                             "/img/0.jpg.\nPut the photos back, or the project beside them, and open it again: the "
                             "missing photos can not be mapped.");

    ASSERT_TRUE(harness.window().slotStart());
    const std::string none =
        "Failed to start: none of the 2 photos of the project can be read (the first: " + folder + "/img/0.jpg).";
    EXPECT_TRUE(waitUntil([&] { return lastBox() == none; }, 120000)) << harness.closer().describe().toStdString();
    EXPECT_TRUE(d.actStart->isEnabled());
    EXPECT_FALSE(d.actStop->isEnabled());

    std::filesystem::create_directory(folder + "/img");
    std::filesystem::rename(folder + "/moved/1.jpg", folder + "/img/1.jpg");
    ASSERT_TRUE(harness.window().slotStart());
    const std::string skipped =
        "Photos left out of the run because their picture could not be read: 1 (the first: " + folder + "/img/0.jpg).";
    EXPECT_TRUE(waitUntil([&] { return lastBox() == skipped; }, 120000)) << harness.closer().describe().toStdString();
    EXPECT_TRUE(d.actStart->isEnabled());
}

// Big surveys: a project is opened on a thread of its own while the window
// keeps answering, its Cancel ends it, and what the window holds of each
// frame is a few KB, not its thumbnail.

namespace {

// An image project written as the program writes one, with photos and
// thumbnails saved beside it where asked, each a link to one small JPEG.
// `pathPadding` lengthens every image path.
std::string writeSurveyProject(const std::string& folder, int frames, bool photos, std::size_t pathPadding = 0)
{
    std::filesystem::create_directories(folder + "/images");
    std::filesystem::create_directories(folder + "/thumbnail");
    QImage picture(128, 96, QImage::Format_RGB32);
    picture.fill(QColor(40, 160, 90));
    const std::string photo = folder + "/photo.jpg";
    EXPECT_TRUE(picture.save(QString::fromStdString(photo), "JPEG"));
    std::ofstream file(folder + "/survey.orv");
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project>\n"
            "<Dataset><Camera value=\"Cam\"/></Dataset>\n"
            "<Cam><Paraments value=\"[640 480 500 500 320 240]\"/></Cam>\n"
            "<ProjectName value=\"survey\"/>\n<ProjectType value=\"Images\"/>\n</project>\n<images>\n";
    const std::string padding(pathPadding, 'p');
    for (int i = 0; i < frames; ++i) {
        const std::string name = "DJI_" + padding + std::to_string(100000 + i) + ".JPG";
        if (photos) {
            std::filesystem::create_hard_link(photo, folder + "/images/" + name);
            std::filesystem::create_hard_link(photo, folder + "/thumbnail/" + name);
        }
        file << "<OrvaneFrame image=\"./images/" << name << "\" timestamp=\"" << 1496318400 + i << "\">"
             << "<gps longtitude=\"" << 108.9 + 1e-5 * (i % 100) << "\" latitude=\"" << 34.2 + 1e-5 * (i / 100)
             << "\" altitude=\"500\"/><gpsSigma longtitude=\"5\" latitude=\"5\" altitude=\"10\"/>"
             << "<height value=\"120\" sigma=\"3\"/><attitude pitch=\"-90\" yaw=\"0\" roll=\"0\"/>"
             << "<attitudeSigma pitch=\"1\" yaw=\"10\" roll=\"1\"/></OrvaneFrame>\n";
    }
    file << "</images>\n";
    return folder + "/survey.orv";
}

// Bytes the allocator has handed out and not had back.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// How long the calling thread has waited to be run, in ns, as the kernel
// counts it (the second field of its schedstat).
std::int64_t waitedToRunNs()
{
    std::ifstream stat("/proc/self/task/" + std::to_string(gettid()) + "/schedstat");
    std::int64_t running = 0, waiting = 0;
    stat >> running >> waiting;
    return waiting;
}

// The longest the GUI thread went without serving its events while `work`
// ran on it, and for `afterMs` ms of events after it. The time the thread
// waited for a processor of a loaded machine is left out: that the window
// answers is up to the program, when the machine lets it run is not.
double longestGuiGapMs(const std::function<void()>& work, int afterMs)
{
    QElapsedTimer sinceTick;
    sinceTick.start();
    std::int64_t waitedBefore = waitedToRunNs();
    double longest = 0;
    auto tick = [&] {
        const std::int64_t waited = waitedToRunNs();
        longest = std::max(longest, double(sinceTick.nsecsElapsed() - (waited - waitedBefore)) / 1e6);
        sinceTick.restart();
        waitedBefore = waited;
    };
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, tick);
    ticks.start(5);
    work();
    QElapsedTimer after;
    after.start();
    // The wait is what is measured: how the window answers right after.
    waitUntil([&] { return after.hasExpired(afterMs); }, afterMs + 60000);
    tick();
    return longest;
}

}  // namespace

TEST(OpenProject, HoldsAFewKilobytesPerFrameAndNotItsThumbnail)
{
    WindowHarness harness;
    harness.window().resize(1280, 960);
    harness.window().show();
    // What an open adds is measured at two sizes: what does not grow with
    // the frames (the window, the thumbnails on screen) drops out.
    constexpr int kSmall = 500, kLarge = 2500;
    const std::string small = writeSurveyProject(tempDir() + "/small", kSmall, true);
    const std::string large = writeSurveyProject(tempDir() + "/large", kLarge, true);
    auto heldAfterOpening = [&](const std::string& file, int frames) {
        EXPECT_TRUE(harness.window().slotOpen(QString::fromStdString(file)));
        EXPECT_EQ(harness.data().frameList->count(), frames);
        // Shown: the list asks for the thumbnails on screen.
        QApplication::processEvents();
        harness.data().frameList->repaint();
        return heapInUse();
    };
    const std::size_t smallHeld = heldAfterOpening(small, kSmall);
    const std::size_t largeHeld = heldAfterOpening(large, kLarge);
    const double perFrame = (double(largeHeld) - double(smallHeld)) / (kLarge - kSmall);
    EXPECT_LT(perFrame, 4096) << "bytes held per frame; a thumbnail alone is 128 x 96 x 4 = 49152";

    // The thumbnails on screen are there all the same, once the list has
    // read them.
    OrvaneFrameListWidget& list = *harness.data().frameList;
    EXPECT_TRUE(waitUntil([&] {
        const QImage shown = list.item(0)->icon().pixmap(80, 60).toImage();
        return QColor(shown.pixel(40, 30)).green() / 10 == 16;
    })) << "the thumbnail file's colour";
}

// The largest project file accepted: as many bytes, elements and frames as a
// project file may have. Opening it keeps the window answering and the whole
// program within 1 GB.
TEST(OpenProject, TheLargestAcceptedFileOpensWithinAGigabyteAndTheWindowAnswers)
{
    WindowHarness harness;
    harness.window().resize(1280, 960);
    harness.window().show();
    const std::string folder = tempDir() + "/largest";
    // Frames of the longest paths that fit, then elements up to the bound.
    constexpr int kFrames = 100000;
    constexpr std::size_t kMarkupPerFrame = 23, kBytes = std::size_t(128) << 20;
    const std::string file = writeSurveyProject(folder, kFrames, false, 900);
    {
        std::ofstream more(file, std::ios::app);
        more << "<more>";
        const std::size_t markup = kFrames * kMarkupPerFrame + 30;
        for (std::size_t i = markup; i < 3000000 - 2; ++i)
            more << "<a/>";
        more << "</more>";
        const std::size_t size = std::size_t(more.tellp());
        ASSERT_LT(size, kBytes);
        more << std::string(kBytes - size, ' ');
    }
    ASSERT_EQ(std::filesystem::file_size(file), kBytes);

    bool opened = false;
    const double gap = longestGuiGapMs(
        [&] { opened = harness.window().slotOpen(QString::fromStdString(file)); }, 1000);
    EXPECT_TRUE(opened) << harness.closer().describe().toStdString();
    EXPECT_EQ(harness.data().frameList->count(), kFrames);
    // Reading and parsing a file this size takes seconds: on the GUI thread
    // it would hold the window that long. How short the gaps are is the
    // open benchmark's goal; here a busy machine must not fail the test.
    EXPECT_LT(gap, 2000) << "ms the GUI thread did not answer";
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "KB at the peak";
}

TEST(OpenProject, CancelEndsTheOpenAndLeavesTheShownProject)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    const std::string shown = makeImageProject(tempDir() + "/site", "site", kRecords);
    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(shown)));
    const SPtr<OrvaneProject> project = d.project;
    const std::string history = readFile(historyFile());
    const std::string big = writeSurveyProject(tempDir() + "/big", 100000, false);

    // Cancel, as soon as the open's dialog shows.
    QString label;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->labelText().startsWith("Opening the project") || !label.isEmpty())
            return;
        label = dialog->labelText();
        if (auto* button = dialog->findChild<QPushButton*>())
            button->click();
    });
    cancel.start(0);
    EXPECT_FALSE(harness.window().slotOpen(QString::fromStdString(big)));
    EXPECT_EQ(label.toStdString(), "Opening the project " + big + " ...");
    EXPECT_EQ(d.project, project);
    EXPECT_EQ(d.frameList->count(), int(kRecords.size()));
    EXPECT_EQ(harness.window().windowTitle(), "Orvane Project: site");
    EXPECT_EQ(readFile(historyFile()), history);
    EXPECT_TRUE(harness.closer().seenWithoutProgress().empty()) << harness.closer().describe().toStdString();
}

// Quit while a project opens ends the program: also an open that began
// before the program's event loop ran, as that of a file named on the
// command line.
TEST(OpenProject, QuitDuringTheOpenEndsTheProgram)
{
    WindowHarness harness;
    quitOnClose(&harness.window());
    const std::string big = writeSurveyProject(tempDir() + "/big", 100000, false);
    QTimer quit;
    QObject::connect(&quit, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->labelText().startsWith("Opening the project"))
            return;
        quit.stop();
        Tarnel::Commands::Instance().Call("MainWindow Exit");
    });
    quit.start(0);
    bool opened = true;
    openOnceRunning(&harness.window(), [&] { opened = harness.window().slotOpen(QString::fromStdString(big)); });
    EXPECT_TRUE(execQuitsWithin());
    EXPECT_FALSE(opened) << "cancelled by the Quit";
}

TEST(OpenGeoTiff, GoesToTheEngineAndIntoTheHistory)
{
    WindowHarness harness;
    writeFile(tempDir() + "/ortho.tfw", "1\n0\n0\n-1\n0\n0\n");
    for (const std::string name : {"ortho.tif", "ortho.tiff"}) {
        const std::string file = tempDir() + "/" + name;
        writeFile(file, "II*\0");
        recordedVisualizerCalls().clear();
        EXPECT_TRUE(harness.window().slotOpen(QString::fromStdString(file))) << name;
        EXPECT_EQ(operations(recordedVisualizerCalls().calls()),
                  (std::vector<std::string>{"handle null", "setMap null"}));
        EXPECT_EQ(firstLine(historyFile()), file);
        EXPECT_FALSE(harness.data().project) << "a GeoTIFF is no project";
    }
}

TEST(OpenGeoTiff, WithoutAnEngineTellsTheUser)
{
    // The engine lies beside the test program; a copy elsewhere has none.
    if (ranAlone())
        return;
    WindowSetup setup;
    setup.engine = false;
    WindowHarness harness(setup);
    const std::string file = tempDir() + "/ortho.tif";
    writeFile(file, "II*\0");
    EXPECT_FALSE(harness.window().slotOpen(QString::fromStdString(file)));
    bool told = false;
    for (const ModalSeen& box : harness.closer().seen())
        told |= box.text.toStdString() == "Failed to open file " + file;
    EXPECT_TRUE(told) << harness.closer().describe().toStdString();
    EXPECT_EQ(readFile(historyFile()), "");
}

// Without the world file beside it an ortho has no place on the map: a box
// says so at once, and it does not enter the history.
TEST(OpenGeoTiff, WithoutAWorldFileTellsTheUser)
{
    WindowHarness harness;
    const std::string file = tempDir() + "/ortho.tif";
    writeFile(file, "II*\0");
    EXPECT_FALSE(harness.window().slotOpen(QString::fromStdString(file)));
    bool told = false;
    for (const ModalSeen& box : harness.closer().seen())
        told |= box.text.toStdString() == file + " can not be placed on the map: there is no world file " + tempDir() +
                                               "/ortho.tfw beside it, which says where the image lies.";
    EXPECT_TRUE(told) << harness.closer().describe().toStdString();
    EXPECT_EQ(readFile(historyFile()), "");
}

TEST(History, TheOpenedFileEndsFirstAndTenEarlierLinesStay)
{
    const std::string file = tempDir() + "/history.txt";
    auto lines = [](int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i)
            text += "/f" + std::to_string(i) + "\n";
        return text;
    };
    struct Case {
        const char* what;
        std::string before;
        std::string opened;
        std::string after;
    };
    const Case cases[] = {
        {"no file yet", "", "/new", "/new\n"},
        {"a new file on eleven lines", lines(1, 11), "/new", "/new\n" + lines(1, 10)},
        {"listed third", lines(1, 5), "/f3", "/f3\n/f1\n/f2\n/f4\n/f5\n"},
        {"listed eleventh", lines(1, 11), "/f11", "/f11\n" + lines(1, 10)},
        {"listed first", lines(1, 3), "/f1", lines(1, 3)},
        {"an empty third line ends the old lines", "/f1\n/f2\n\n/f4\n", "/new", "/new\n/f1\n/f2\n"},
        {"a blank inside a name", "/a b.orv\n", "/a b.orv", "/a b.orv\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (!c.before.empty())
            writeFile(file, c.before);
        EXPECT_TRUE(putFirstInHistory(QString::fromStdString(file), QByteArray::fromStdString(c.opened)))
            << c.what;
        EXPECT_EQ(readFile(file), c.after) << c.what;
    }
    EXPECT_FALSE(putFirstInHistory(QString::fromStdString(tempDir() + "/missing/history.txt"), "/new"));
}

TEST(Drops, ImagesStartTheWizardAfterTheDropElseAProjectOrAGeoTiffOpens)
{
    WindowHarness harness;
    const std::string project = makeImageProject(tempDir() + "/site", "site", kRecords);
    const std::string tif = tempDir() + "/ortho.tif";
    writeFile(tif, "II*\0");
    writeFile(tempDir() + "/ortho.tfw", "1\n0\n0\n-1\n0\n0\n");
    const std::string jpg = tempDir() + "/a.jpg";
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool wizard;
        std::string opened;  // the file that ends first in the history
    };
    const std::vector<std::string> four = {jpg, tempDir() + "/b.JPG", tempDir() + "/c.png", tempDir() + "/d.jpeg"};
    const Case cases[] = {
        {"four images and a project", {four[0], four[1], project, four[2], four[3]}, true, ""},
        {"three images and a project", {four[0], four[1], four[2], project}, false, project},
        {"a GeoTIFF", {tif}, false, tif},
        {"a project and a GeoTIFF", {tif, project}, false, project},
        {"two images", {four[0], four[1]}, false, ""},
        {"other files", {tempDir() + "/x.txt", tempDir() + "/y.JPEG"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(historyFile());
        const std::size_t boxes = harness.closer().seen().size();
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& file : c.files)
            urls.append(QUrl::fromLocalFile(QString::fromStdString(file)));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&harness.window(), &enter);
        EXPECT_FALSE(enter.isAccepted());
        EXPECT_EQ(harness.closer().seen().size(), boxes) << "nothing runs inside the drag event";

        auto wizardSeen = [&] {
            for (std::size_t i = boxes; i < harness.closer().seen().size(); ++i)
                if (harness.closer().seen()[i].className == "NewWidzard")
                    return true;
            return false;
        };
        if (c.wizard) {
            EXPECT_TRUE(waitUntil(wizardSeen));
        } else if (!c.opened.empty()) {
            EXPECT_TRUE(waitUntil([&] { return firstLine(historyFile()) == c.opened; }));
        } else {
            QApplication::processEvents();
            EXPECT_FALSE(wizardSeen());
            EXPECT_EQ(readFile(historyFile()), "");
        }
    }
}

TEST(ReplacedProject, NeitherItsResultsNorItsStopReachTheWindow)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    ASSERT_TRUE(harness.window().slotOpen(
        QString::fromStdString(makeImageProject(tempDir() + "/old", "old", kRecords))));
    const SPtr<OrvaneProject> old = d.project;

    // Sent by the old project's threads while it was shown, not yet
    // delivered when it is replaced.
    auto late = std::make_shared<TestMapFrame>();
    std::thread([&] {
        old->handle(late);
        old->handle(std::make_shared<Tarnel::CommandEvent>("Stop"));
    }).join();
    EXPECT_EQ(old->unansweredStops(), 1u);

    const std::string live = makeLiveProject(tempDir() + "/live", "flight");
    auto shown = std::make_shared<OrvaneProject>();
    ASSERT_TRUE(shown->open(live));
    ASSERT_TRUE(harness.window().slotOpen(shown));
    ASSERT_TRUE(harness.window().slotStart());

    // From now on the old project is on its own.
    auto after = std::make_shared<TestMapFrame>();
    auto marker = std::make_shared<TestMapFrame>();
    std::thread([&] {
        old->handle(after);
        old->handle(std::make_shared<Tarnel::CommandEvent>("Stop"));
        harness.window().handle(marker);
    }).join();
    ASSERT_TRUE(waitUntil([&] {
        for (const VisualizerCall& call : recordedVisualizerCalls().callsOf("updateFrame"))
            if (call.object == marker)
                return true;
        return false;
    }));
    for (const VisualizerCall& call : recordedVisualizerCalls().calls())
        EXPECT_TRUE(call.object != late && call.object != after) << call.operation;
    EXPECT_TRUE(d.actStop->isEnabled()) << "the old project's stop did not stop the shown one";
    EXPECT_TRUE(d.actPause->isEnabled());

    // The user's stop still does.
    harness.call("MainWindow System Stop");
    EXPECT_FALSE(d.actStop->isEnabled());
    EXPECT_TRUE(d.actStart->isEnabled());
}

TEST(NewProject, OpensTheProjectTheWizardSavedAndNothingWhenItSavedNone)
{
    std::string saved;
    WindowSetup setup;
    setup.answer = [&saved](QWidget* modal) {
        // Stands in for the pages and Finish: the wizard notes the file it
        // saved only when it saved one.
        if (auto* wizard = qobject_cast<NewWidzard*>(modal); wizard && !saved.empty())
            wizard->project->config().Insert("ProjectFile", saved);
        return ModalCloser::reject(modal);
    };
    WindowHarness harness(setup);
    harness.call("MainWindow New");
    EXPECT_FALSE(harness.data().project);
    ASSERT_FALSE(harness.closer().seen().empty());
    EXPECT_EQ(harness.closer().seen().back().className, "NewWidzard");

    saved = makeImageProject(tempDir() + "/made", "made", kRecords);
    harness.call("MainWindow New");
    ASSERT_TRUE(harness.data().project);
    EXPECT_EQ(harness.window().windowTitle(), "Orvane Project: made");
    EXPECT_EQ(firstLine(historyFile()), saved);
}

TEST(CloseWindow, LetsGoOfTheShownProject)
{
    WindowHarness harness;
    ASSERT_TRUE(harness.window().slotOpen(
        QString::fromStdString(makeImageProject(tempDir() + "/site", "site", kRecords))));
    const SPtr<OrvaneProject> shown = harness.data().project;
    harness.window().close();
    EXPECT_FALSE(harness.data().project);
    recordedVisualizerCalls().clear();
    auto late = std::make_shared<TestMapFrame>();
    std::thread([&] {
        shown->handle(late);
        shown->handle(std::make_shared<Tarnel::CommandEvent>("Stop"));
    }).join();
    QApplication::processEvents();
    EXPECT_TRUE(recordedVisualizerCalls().calls().empty());
    EXPECT_EQ(shown->unansweredStops(), 0u) << "no stop was sent";
}

TEST(OpenDialog, OffersProjectsAndGeoTiffsAndOpensTheChoice)
{
    QStringList filters;
    QString choice;
    WindowSetup setup;
    setup.answer = [&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            filters = dialog->nameFilters();
        return choice.isEmpty() ? ModalCloser::reject(modal) : ModalCloser::chooseFile(choice)(modal);
    };
    WindowHarness harness(setup);
    EXPECT_FALSE(harness.window().slotOpen(QString())) << "cancelled";
    ASSERT_FALSE(harness.closer().seen().empty());
    EXPECT_EQ(harness.closer().seen().back().title, "Choose a file.");
    EXPECT_EQ(filters, (QStringList{"Orvane project (*.orv)", "TIFF image (*.tif *.tiff)", "All files (*)"}));

    const std::string file = makeImageProject(tempDir() + "/site", "site", kRecords);
    choice = QString::fromStdString(file);
    harness.call("MainWindow Open");
    EXPECT_EQ(harness.window().windowTitle(), "Orvane Project: site");
    EXPECT_EQ(firstLine(historyFile()), file);
}
