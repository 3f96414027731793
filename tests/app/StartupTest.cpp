// Start-up: folders and settings, the data folder, the engine, the
// visualizer, the widget tree, and the command-line file argument.

#include "app/DataFolder.h"
#include "app/FrameVisualizer.h"
#include "app/GImageWidet.h"
#include "app/LogTextSink.h"
#include "app/ShowLayerWidget.h"
#include "app/WidgetTable.h"
#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "framework/config/Config.h"
#include "project/engine/OrvaneSystem.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/support/RelocatedRun.h"
#include "tests/support/TestEnv.h"
#include "tests/visualizer/plugins/RecordedCalls.h"
#include "visualizer/OrvaneVisualizer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <unistd.h>

using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

// Stands for the user's home during a start: the settings test puts orvane/settings.cfg below it
// and finds the projects and mapcache folders made there.
std::string home()
{
    return tempDir();
}

// The empty default means that a key no one has set fails the comparison with an expected value,
// instead of needing a check of its own.
std::string& text(const char* key)
{
    return Tarnel::Config::Instance().GetString(key, "");
}

}  // namespace

TEST(Startup, WithTheEngineLogsItsVersionToTheTerminalAndStandardErrorAndShowsNoBox)
{
    WindowHarness harness;
    ASSERT_NE(harness.data().engine, nullptr);
    // Built from the version the engine itself reports, so a new engine does not change the test.
    const std::string line = "SDK " + harness.data().engine->version() + " loaded.";
    EXPECT_TRUE(harness.terminalText().contains(QString::fromStdString(line))) << harness.terminalText().toStdString();
    // Standard error carries the channel and level in front of the sentence and a line end after
    // it; the terminal is checked for the bare sentence only.
    EXPECT_NE(harness.stderrLog().text().find("Orvane:3 " + line + "\n"), std::string::npos);
    EXPECT_TRUE(harness.closer().seen().empty()) << harness.closer().describe().toStdString();
    EXPECT_TRUE(harness.window().isVisible());
    EXPECT_EQ(harness.window().windowTitle(), "Orvane");
}

TEST(Startup, WithoutTheEngineShowsTheFailureOnceAndRunsWithoutIt)
{
    // The engine lies beside the test program; a copy elsewhere has none.
    if (ranAlone())
        return;
    // Reached only in the run where ranAlone() returns false. The setup must be filled in before
    // the harness is built, because the start-up happens in its constructor.
    WindowSetup setup;
    setup.engine = false;
    WindowHarness harness(setup);
    EXPECT_EQ(harness.data().engine, nullptr);
    // An assertion, not an expectation, because the next lines index the first box.
    ASSERT_EQ(harness.closer().seen().size(), 1u) << harness.closer().describe().toStdString();
    EXPECT_EQ(harness.closer().seen()[0].title, "Orvane");
    EXPECT_EQ(harness.closer().seen()[0].text, "Failed to create OrvaneSystem.");
    EXPECT_FALSE(harness.terminalText().contains("loaded."));
    EXPECT_TRUE(harness.window().isVisible());
    // The engine's absence does not cost the window its commands.
    harness.call("MainWindow Progress.SetPercent 0.5");
    // The bar runs from 0 to 10000, so the fraction 0.5 becomes 5000.
    EXPECT_EQ(harness.data().progressBar->value(), 5000);
}

TEST(Startup, MakesTheUserFoldersAndReadsTheUserSettingsWithTheDefaultsOfTheWindowKeys)
{
    const std::string user = home() + "/orvane";
    // The settings have to lie on disk before the harness is built, since the start-up reads them
    // then.
    fs::create_directories(user);
    // A user folder set here does not move this start's own files.
    writeFile(user + "/settings.cfg", "MainWindow.Language = English\nMainWindow.UserFolder = /elsewhere\n");
    WindowHarness harness;

    EXPECT_TRUE(fs::is_directory(user + "/projects"));
    EXPECT_TRUE(fs::is_directory(user + "/mapcache"));
    EXPECT_EQ(harness.data().historyFile.toStdString(), user + "/history.txt");
    EXPECT_EQ(harness.data().language, "English");
    EXPECT_EQ(text("MainWindow.CreateFolder"), user + "/projects");
    EXPECT_EQ(text("MainWindow.MapCache"), user + "/mapcache");
    // The leading colon is Qt's resource prefix: icons and translations come from inside the
    // program, not from a folder on disk.
    EXPECT_EQ(harness.data().iconFolder, ":/icon");
    EXPECT_EQ(harness.data().transFolder, ":/trans");
    EXPECT_EQ(harness.data().transPrefix, "orvane_");
    // The program's own folder: the build's, with its data folder.
    const QString bin = QCoreApplication::applicationDirPath();
    EXPECT_EQ(harness.data().calibProgram, bin + "/Ombrel") << "beside the program, never in the working folder";
    // The fallback 0 differs from the expected number here and in the next line, so a default that
    // was never set cannot pass.
    EXPECT_EQ(Tarnel::Config::Instance().GetInt("MainWindow.DefaultZoom", 0), 18);
    EXPECT_EQ(Tarnel::Config::Instance().GetInt("MainWindow.MapCacheSize", 0), 200);
    // The path is compared as text, with its two dots left in; a cleaned-up path to the same
    // folder would fail.
    EXPECT_EQ(harness.data().dataFolder, bin + "/../data");
    EXPECT_EQ(text("MainWindow.CalibFolder"), (bin + "/../data/calib").toStdString());
}

// Runs in two processes. The first lays out the tree, starts the program as install/bin/orvane and
// checks its outcome; the second, for which runsRelocated() is true, skips that block and does the
// real checks. Both need the same root, as the second compares its paths with it.
TEST(Startup, TakesTheDataFolderFromTheProgramsFolderAndReadsItsConfiguration)
{
    const std::string root = relocatedTree(home() + "/tree");
    if (!runsRelocated()) {
        fs::create_directories(root + "/install/data");
        writeFile(root + "/install/data/Orvane.cfg",
                  "Test.FromData = yes\nMainWindow.CalibProgram = /opt/cal/Ombrel\n");
        EXPECT_TRUE(runRelocated(root + "/install/bin/orvane", root));
        return;
    }
    WindowHarness harness;
    EXPECT_EQ(harness.data().dataFolder.toStdString(), root + "/install/bin/../data");
    // The key stands in no other file of this test, so its value shows that the configuration in
    // the data folder was read.
    EXPECT_EQ(text("Test.FromData"), "yes");
    EXPECT_EQ(text("MainWindow.CalibFolder"), root + "/install/bin/../data/calib");
    // The value from the data folder wins over the default, which would be Ombrel beside the
    // program.
    EXPECT_EQ(harness.data().calibProgram, "/opt/cal/Ombrel");
}

TEST(DataFolder, IsFoundFromTheProgramsFolderNeverFromTheWorkingFolder)
{
    const std::string root = relocatedTree(home() + "/tree");
    if (!runsRelocated()) {
        // Seen from the working folder root/work, these two are data and ../data, the places a
        // search relative to it would reach.
        for (const char* trap : {"/work/data", "/data"}) {
            fs::create_directories(root + trap);
            writeFile(root + trap + "/Orvane.cfg", "Test.Found = working folder\n");
        }
        fs::create_directories(root + "/install/data");
        writeFile(root + "/install/data/Orvane.cfg", "Test.Found = program\n");
        EXPECT_TRUE(runRelocated(root + "/install/bin/orvane", root));
        return;
    }
    // The working folder belongs to the whole process. Only the relocated run gets here, so the
    // tests of the starting process keep theirs.
    ASSERT_EQ(::chdir((root + "/work").c_str()), 0);
    // Started through a link in the working folder: the first argument
    // names that folder, the program lies elsewhere.
    static std::string link = root + "/work/orvane";
    // Static, like the string it points into, because the pointer stays in the configuration after
    // the test returns. The null entry ends the list as in main's own argv.
    static char* argv[] = {link.data(), nullptr};
    Tarnel::Config::Instance().GetPointer("argv") = argv;

    EXPECT_EQ(findDataFolder().toStdString(), root + "/install/bin/../data");
    // All three files set the same key, so its value names the one that was read last.
    EXPECT_EQ(text("Test.Found"), "program");
    EXPECT_EQ(defaultCalibProgram().toStdString(), root + "/install/bin/Ombrel");
}

TEST(DataFolder, CandidatesLieBesideTheProgramOnly)
{
    // Works on the text of the path alone, so the folder need not exist. The order is part of the
    // comparison.
    EXPECT_EQ(dataFolderCandidates("/opt/orvane/bin"),
              (QStringList{"/opt/orvane/bin/../data", "/opt/orvane/bin/../share/orvane/data"}));
}

TEST(DataFolder, IsEmptyWhenNoCandidateQualifies)
{
    // The tree starts at the home folder itself, so for root/bin/orvane the first candidate,
    // bin/../data, is root/data.
    const std::string root = relocatedTree(home());
    if (!runsRelocated()) {
        // The folder exists, so it is the absent configuration file that rules it out.
        fs::create_directories(root + "/data");  // no Orvane.cfg
        EXPECT_TRUE(runRelocated(root + "/bin/orvane", root));
        return;
    }
    // From here a search in the working folder would also meet only that unqualified data folder.
    ASSERT_EQ(::chdir(root.c_str()), 0);
    EXPECT_TRUE(findDataFolder().isEmpty());
}

TEST(FileArgument, IsTheLastReadableArgumentWithoutAnAssignment)
{
    const std::string a = home() + "/a.orv", b = home() + "/b.orv", assigned = home() + "/conf=x.cfg";
    writeFile(a, "");
    writeFile(b, "");
    // The file really exists, so it is turned down for the equals sign in its name and not for
    // being unreadable.
    writeFile(assigned, "");
    const QString qa = QString::fromStdString(a), qb = QString::fromStdString(b);
    struct Case {
        QStringList arguments;
        QString expected;
    };
    // With a.orv followed by missing.orv the unreadable last argument is passed over and a.orv
    // stays the answer. A folder counts as readable too, as the home folder's row shows.
    const Case cases[] = {
        {{"orvane"}, ""},
        {{"orvane", qa}, qa},
        {{"orvane", qa, qb}, qb},
        {{"orvane", qa, QString::fromStdString(home() + "/missing.orv")}, qa},
        {{"orvane", QString::fromStdString(assigned)}, ""},
        {{"orvane", "conf=" + qa}, ""},
        {{"orvane", QString::fromStdString(home())}, QString::fromStdString(home())},
        {{qa}, ""},  // the program's own name is never a file to open
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileArgument(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
}

TEST(Startup, BuildsTheWidgetTreeAndRegistersTheNamedWidgets)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();

    const std::pair<const char*, QWidget*> named[] = {
        {"SideBar", d.sideBar},   {"StatusLabel", d.statusLabel}, {"Terminal", d.terminal},
        {"ToolBar", d.toolBar},   {"WindowMenu", d.windowMenu},
    };
    // Null is checked first, because a missing widget and a failed lookup could otherwise compare
    // as equal.
    for (const auto& [name, widget] : named) {
        EXPECT_NE(widget, nullptr) << name;
        EXPECT_EQ(namedWidget(name), widget) << name;
    }

    EXPECT_EQ(d.sideBar->windowTitle(), "Side Bar");
    EXPECT_EQ(harness.window().dockWidgetArea(d.sideBar), Qt::LeftDockWidgetArea);
    EXPECT_EQ(d.sideBar->widget(), d.sideSplitter);
    ASSERT_EQ(d.sideSplitter->count(), 2);
    EXPECT_EQ(d.sideSplitter->widget(0), d.upperTabs);
    EXPECT_EQ(d.sideSplitter->widget(1), d.lowerTabs);
    const std::tuple<QTabWidget*, int, QWidget*, const char*> tabs[] = {
        {d.upperTabs, 0, d.layerTree, "Layers"},     {d.upperTabs, 1, d.frameVisualizer, "Frame"},
        {d.lowerTabs, 0, d.frameList, "Images"},     {d.lowerTabs, 1, d.matViewer, "Image viewer"},
    };
    for (const auto& [tabWidget, index, page, title] : tabs) {
        EXPECT_EQ(tabWidget->widget(index), page) << title;
        EXPECT_EQ(tabWidget->tabText(index), title);
    }
    EXPECT_EQ(d.sideBar->minimumWidth(), 205);
    EXPECT_EQ(d.sideBar->maximumWidth(), 1024);

    // The cast gives null when the central widget is not a splitter, and the following lines use
    // the pointer.
    auto* central = qobject_cast<QSplitter*>(harness.window().centralWidget());
    ASSERT_NE(central, nullptr);
    ASSERT_EQ(central->count(), 2);
    EXPECT_EQ(central->widget(0), d.visualizer.get());
    EXPECT_EQ(central->widget(1), d.terminal);

    EXPECT_EQ(d.statusLabel->text(), "Window shown.");
    EXPECT_TRUE(d.statusTimer->isSingleShot());
    EXPECT_EQ(d.statusLabel->width(), 300);
    EXPECT_EQ(d.progressBar->maximum(), 10000);
    EXPECT_EQ(d.progressBar->width(), 200);
    EXPECT_FALSE(d.progressBar->isVisible());
    EXPECT_TRUE(harness.window().acceptDrops());
    EXPECT_TRUE(d.built);
}

TEST(Startup, MakesTheConfiguredVisualizerOnceAndHandsItTheLayerChanges)
{
    WindowHarness harness;
    VisualizerCallLog& calls = recordedVisualizerCalls();
    // The log is filled by the plug-in the harness loads, so one "create" means that the start-up
    // made one visualizer.
    ASSERT_EQ(calls.callsOf("create").size(), 1u);

    // Unchecking the top item stands in for the user's click; the change travels from the tree to
    // the visualizer as the flag Root with the value 0.
    harness.data().layerTree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    const auto flags = calls.callsOf("setFlag");
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0].arguments, "Root=0");
}

TEST(Startup, WithoutAVisualizerLogsTheMissingPlugInAndTheTerminalFillsTheCentre)
{
    WindowSetup setup;
    // The name becomes the end of the library's name, libOrvaneVis_nosuch, which the log line
    // below repeats.
    setup.visualizer = "nosuch";
    WindowHarness harness(setup);
    EXPECT_EQ(harness.data().visualizer, nullptr);
    EXPECT_NE(harness.stderrLog().text().find("Orvane:3 Cannot load the visualizer plug-in libOrvaneVis_nosuch\n"),
              std::string::npos);
    auto* central = qobject_cast<QSplitter*>(harness.window().centralWidget());
    ASSERT_EQ(central->count(), 1);
    EXPECT_EQ(central->widget(0), harness.data().terminal);
    // Layer changes still reach the store, just nobody repaints.
    harness.data().layerTree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // The fallback 2 is neither checked nor unchecked as stored here, so a key that was never
    // written cannot pass as 0.
    EXPECT_EQ(Tarnel::Config::Instance().GetInt("Root", 2), 0);
    // A view command without a visualizer must pass quietly, with no message box.
    harness.call("MainWindow GoHome");
    EXPECT_TRUE(harness.closer().seen().empty());
}

TEST(Startup, ClearingEmptiesTheListResetsTheProgressAndClearsTheVisualizer)
{
    WindowHarness harness;
    // Any value other than 0 within the bar's range will do; it makes the reset visible.
    harness.data().progressBar->setValue(300);
    EXPECT_TRUE(harness.window().slotClear());
    EXPECT_EQ(harness.data().progressBar->value(), 0);
    EXPECT_EQ(harness.data().frameList->count(), 0);
    const auto clears = recordedVisualizerCalls().callsOf("clear");
    // Exactly one also shows that the start-up did not clear the visualizer on its own.
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].arguments, "");
}

TEST(Startup, ClosingTheWindowReleasesTheEngineAndClearsTheVisualizerBeforeTheWidgetsGo)
{
    // Kept outside the inner block, because the calls of interest are recorded while the harness
    // is being destroyed at its closing brace. The log itself must therefore outlive the harness.
    VisualizerCallLog* calls = nullptr;
    {
        WindowHarness harness;
        calls = &recordedVisualizerCalls();
        // Drops what the start-up recorded, such as "create", so that only the closing is left to
        // count.
        calls->clear();
    }
    const auto seen = calls->calls();
    ASSERT_EQ(seen.size(), 2u);
    // The order matters: clearing has to reach the visualizer while it still exists.
    EXPECT_EQ(seen[0].operation, "clear");
    EXPECT_EQ(seen[1].operation, "destroy");
}
