// The command dispatcher and the message outlet: every word of the window,
// the hand-back of other words to the registry, and the three message kinds.

#include "app/AboutDialog.h"
#include "app/GImageWidet.h"
#include "app/LogTextSink.h"
#include "app/QuitOnClose.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/support/RelocatedRun.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/UrlCatcher.h"
#include "tests/visualizer/plugins/RecordedCalls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <atomic>
#include <filesystem>
#include <unistd.h>

using namespace orvane::test;

namespace {

// Sends command lines to a main window built by WindowHarness and checks what they leave behind:
// widget states, boxes noted by the harness's closer, files written by a started program and
// opened pages. In a line, the first word addresses the window or the GUI thread, the second picks
// the action and the rest is its parameter. Work sent from another thread takes effect only while
// the GUI thread handles events, so those cases use waitUntil. The calibrator cases that configure
// a program do so before the window is built.
const std::string kOmbrel = std::string(ORVANE_BIN_DIR) + "/Ombrel";

}  // namespace

TEST(Dispatcher, ProgressTakesAFractionOfTheBarAndIgnoresOtherValues)
{
    WindowHarness harness;
    QProgressBar* bar = harness.data().progressBar;
    struct Case {
        const char* parameter;
        int expected;  // -1: unchanged
    };
    // The accepted range is above 0 up to and including 1, scaled by 10000: 0.25 gives 2500 and
    // 0.0001 gives 1, the smallest step shown here. Zero, negative numbers, numbers above 1 and
    // text leave the bar as it was.
    const Case cases[] = {{"0.5", 5000}, {"0.25", 2500}, {"0", -1},     {"100", -1},   {"abc", -1},
                          {"-0.5", -1},  {"1", 10000},   {"99.9", -1}, {"0.0001", 1}};
    for (const Case& c : cases) {
        // 123 is none of the expected results, so a bar that was left alone can be told from one
        // that was set.
        bar->setValue(123);
        harness.call(std::string("MainWindow Progress.SetPercent ") + c.parameter);
        EXPECT_EQ(bar->value(), c.expected < 0 ? 123 : c.expected) << c.parameter;
    }
}

TEST(Dispatcher, WindowShowsOrHidesTheNamedWidgetAsItsEntryIsChecked)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    d.actWindowToolBar->setChecked(false);
    // The line carries only the name; whether to show or hide comes from the entry's check mark,
    // which is therefore set first.
    harness.call("MainWindow Window ToolBar");
    // isHidden reports the widget's own state, whereas isVisible would also depend on whether its
    // window is shown.
    EXPECT_TRUE(d.toolBar->isHidden());
    d.actWindowToolBar->setChecked(true);
    harness.call("GUIThread Window ToolBar");
    EXPECT_FALSE(d.toolBar->isHidden());
    // Names without both an entry and a widget change nothing, silently.
    for (const char* name : {"StatusLabel", "Nothing", ""})
        harness.call(std::string("MainWindow Window ") + name);
    // This label exists as a widget but has no entry, so its name must not hide it.
    EXPECT_FALSE(d.statusLabel->isHidden());
    EXPECT_TRUE(harness.closer().seen().empty()) << harness.closer().describe().toStdString();
}

TEST(Dispatcher, UnknownWordsWarnInTheStatusBarAndABox)
{
    WindowHarness harness;
    struct Case {
        const char* line;
        const char* text;
    };
    // The parameters keep their inner spacing, as the two spaces in "a  b" show. A line without a
    // second word is reported with an empty name, and words are case-sensitive: "show" is unknown
    // although "Show" is a command.
    const Case cases[] = {
        {"MainWindow Frobnicate a  b", "No command \"Frobnicate\" is implemented (parameters: a  b)."},
        {"MainWindow", "No command \"\" is implemented (parameters: )."},
        {"MainWindow show", "No command \"show\" is implemented (parameters: )."},
    };
    for (const Case& c : cases) {
        // The closer's list grows over the rows, so each row counts from where the previous one
        // ended.
        const size_t before = harness.closer().seen().size();
        harness.call(c.line);
        ASSERT_EQ(harness.closer().seen().size(), before + 1) << c.line;
        EXPECT_EQ(harness.closer().seen().back().title, "Configuration Warning");
        EXPECT_EQ(harness.closer().seen().back().text, c.text);
        EXPECT_EQ(harness.data().statusLabel->text(), c.text);
    }
}

TEST(Dispatcher, OtherWordsGoBackToTheRegistryOnTheGuiThread)
{
    WindowHarness harness;
    static std::atomic<bool> ranOnGui{false};
    static std::atomic<int> runs{0};
    static std::string heard;
    Tarnel::Commands::Instance().RegisterCommand(
        "Probe",
        [](void*, std::string, std::string parameters) {
            heard = parameters;
            ranOnGui = QThread::currentThread() == QApplication::instance()->thread();
            // Raised last, so a count of 1 means that the text and the thread check are already
            // written.
            ++runs;
        },
        nullptr);

    std::atomic<bool> returned{false};
    QThread* worker = QThread::create([&] {
        Tarnel::Commands::Instance().Call("GUIThread Probe from the worker");
        returned = true;
    });
    worker->start();
    // The handler runs on this thread, so events are handled before the worker is joined. Joining
    // first would hang if Call waited for the handler to finish.
    ASSERT_TRUE(waitUntil([&] { return runs.load() == 1; }));
    worker->wait();
    delete worker;
    EXPECT_TRUE(returned);
    EXPECT_TRUE(ranOnGui);
    EXPECT_EQ(heard, "from the worker");
    EXPECT_TRUE(harness.closer().seen().empty());

    // The same line under "MainWindow" on the GUI thread runs at once.
    harness.call("MainWindow Probe again");
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(heard, "again");
}

TEST(Dispatcher, ABoxAskedForFromAnotherThreadOpensLaterOnTheGuiThread)
{
    WindowHarness harness;
    std::atomic<bool> returned{false};
    QThread* worker = QThread::create([&] {
        Tarnel::Commands::Instance().Call("MainWindow ShowMessageBox Run finished");
        returned = true;
    });
    worker->start();
    // wait() blocks this thread without handling events, so no box can open yet. That the worker
    // ends at all shows that Call does not wait for the box to be answered.
    worker->wait();
    delete worker;
    EXPECT_TRUE(returned);
    EXPECT_TRUE(harness.closer().seen().empty());
    ASSERT_TRUE(waitUntil([&] { return !harness.closer().seen().empty(); }));
    EXPECT_EQ(harness.closer().seen()[0].title, "Orvane");
    EXPECT_EQ(harness.closer().seen()[0].text, "Run finished");
}

TEST(Dispatcher, CalibratorRunsTheProgramWithTheArgumentsAndReportsAFailure)
{
    const std::string record = tempDir() + "/calls.txt";
    // The configured line may carry options of its own; the words of the command are added after
    // them.
    Tarnel::Config::Instance().Insert("MainWindow.CalibProgram", kOmbrel + " --record=" + record);
    WindowHarness harness;
    const std::string folder = tempDir() + "/标定";
    std::filesystem::create_directories(folder);

    harness.call("MainWindow Calibrator Folder2SaveHint=" + folder +
                 " FileName2Save=DJI_FC6310.cam ImageWidth=4000 ImageHeight=3000");
    // The record holds one tab-separated line per run, so comparing the whole file also shows that
    // the program ran just once. The folder's non-ASCII name must come through unchanged.
    EXPECT_EQ(readFile(record),
              "Folder2SaveHint=" + folder + "\tFileName2Save=DJI_FC6310.cam\tImageWidth=4000\tImageHeight=3000\n");
    const std::string cam = readFile(folder + "/DJI_FC6310.cam");
    // The first two numbers are the width and height passed in, and the last two are half of them:
    // 4000 / 2 = 2000 and 3000 / 2 = 1500.
    EXPECT_EQ(cam, "DJI_FC6310.Paraments = [4000 3000 3200 3200 2000 1500]\n");
    // The file is a configuration script that the store reads.
    Tarnel::Config calibration;
    ASSERT_TRUE(calibration.ParseFile(folder + "/DJI_FC6310.cam"));
    // The default is an empty list, so a name that was not parsed would give 0 instead of 6.
    EXPECT_EQ(calibration.GetVar("DJI_FC6310.Paraments", VecParament<double>()).size(), 6u);
    EXPECT_TRUE(harness.closer().seen().empty()) << harness.closer().describe().toStdString();
}

TEST(Dispatcher, CalibratorFailuresNameTheFixedProgramAndTheArguments)
{
    Tarnel::Config::Instance().Insert("MainWindow.CalibProgram", kOmbrel + " --exit=1");
    WindowHarness harness;
    harness.call("MainWindow Calibrator one two");
    ASSERT_EQ(harness.closer().seen().size(), 1u);
    // The text shows the words of the command but not the configured option --exit=1.
    EXPECT_EQ(harness.closer().seen()[0].text, "The calibration program failed (Ombrel one two).");
}

TEST(Dispatcher, CalibratorThatCannotStartIsAFailureToo)
{
    Tarnel::Config::Instance().Insert("MainWindow.CalibProgram", tempDir() + "/no-such-program");
    WindowHarness harness;
    harness.call("MainWindow Calibrator x");
    ASSERT_EQ(harness.closer().seen().size(), 1u);
    // The name in the message stays the same although the configured path ends in no-such-program.
    EXPECT_EQ(harness.closer().seen()[0].text, "The calibration program failed (Ombrel x).");
}

TEST(Dispatcher, CalibratorIsNeverTakenFromTheWorkingFolder)
{
    // Started inside a survey someone sent, which holds a program named as
    // the calibrator; the program lies in a folder without one.
    const std::string root = relocatedTree(tempDir());
    const std::string survey = root + "/survey";
    const std::string marker = root + "/marker";
    // The case runs in two processes. The first one plants the script, starts the relocated
    // program and returns; the relocated one skips this branch and makes the checks below.
    if (!runsRelocated()) {
        std::filesystem::create_directories(survey);
        // The script's only effect is to create the marker, so the marker's existence tells
        // whether it ran. It has to be executable, or its absence would prove nothing.
        writeFile(survey + "/Ombrel", "#!/bin/sh\ntouch " + marker + "\n");
        std::filesystem::permissions(survey + "/Ombrel", std::filesystem::perms::owner_all);
        EXPECT_TRUE(runRelocated(root + "/bin/orvane", root));
        EXPECT_FALSE(std::filesystem::exists(marker));
        return;
    }
    // Changed before the window is built, so that a lookup relative to the working folder would
    // find the planted script.
    ASSERT_EQ(::chdir(survey.c_str()), 0);
    WindowHarness harness;
    // The path is absolute and lies beside the program even though no such file is there, so the
    // command below fails instead of looking elsewhere.
    EXPECT_EQ(harness.data().calibProgram.toStdString(), root + "/bin/Ombrel");
    harness.call("MainWindow Calibrator x");
    EXPECT_FALSE(std::filesystem::exists(marker));
    ASSERT_EQ(harness.closer().seen().size(), 1u);
    EXPECT_EQ(harness.closer().seen()[0].text, "The calibration program failed (Ombrel x).");
}

TEST(Dispatcher, HelpOpensTheShippedPageOfTheLanguageWithAnEnglishFallback)
{
    WindowHarness harness;
    // Must exist before the first Help, or the page would go to the desktop's opener.
    UrlCatcher catcher;
    harness.call("MainWindow Help");
    harness.call("MainWindow SetLanguage 简体中文");
    harness.call("MainWindow Help");
    // Written straight into the store: FR has no shipped page, so the third Help falls back to EN.
    Tarnel::Config::Instance().GetString("MainWindow.LanguageCode") = "FR";
    harness.call("MainWindow Help");
    ASSERT_EQ(catcher.opened().size(), 3u);
    // Resolves links and dots in the build path, since the opened files are compared as plain
    // strings.
    const std::string bin = std::filesystem::weakly_canonical(ORVANE_BIN_DIR).string();
    const std::string share = std::filesystem::path(bin).parent_path().string() + "/share/orvane/help/";
    EXPECT_EQ(catcher.opened()[0].toLocalFile().toStdString(), share + "EN/Home.html");
    EXPECT_EQ(catcher.opened()[1].toLocalFile().toStdString(), share + "CN/Home.html");
    EXPECT_EQ(catcher.opened()[2].toLocalFile().toStdString(), share + "EN/Home.html");
    EXPECT_TRUE(std::filesystem::is_regular_file(share + "CN/Home.html"));
}

TEST(Dispatcher, HelpWithoutABrowserShowsThePageInTheProgramAndNamesItsFile)
{
    // No opener is caught here: the offscreen desktop has no browser.
    WindowHarness harness;
    harness.call("MainWindow Help");
    QTextBrowser* browser = nullptr;
    // The help window is not reachable through the harness, so it is searched for among the
    // visible top-level windows; the condition also keeps the browser it finds.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && (browser = widget->findChild<QTextBrowser*>()))
                return true;
        return false;
    }));
    EXPECT_NE(browser->toPlainText().indexOf("A project from photos"), -1);
    QStringList notes;
    for (const QLabel* label : browser->window()->findChildren<QLabel*>())
        notes << label->text();
    // Only the end of the path is compared, as the part before it depends on where the build lies.
    EXPECT_NE(notes.join('\n').indexOf("/share/orvane/help/EN/Home.html"), -1) << notes.join('\n').toStdString();
    browser->window()->close();
}

TEST(Dispatcher, SmallWordsActOnTheWindowAndItsParts)
{
    WindowHarness harness;
    VisualizerCallLog& calls = recordedVisualizerCalls();
    harness.call("MainWindow GoHome");
    EXPECT_EQ(calls.callsOf("goHome").size(), 1u);
    // Hidden first, so that the visible window afterwards is the work of Show.
    harness.window().hide();
    harness.call("MainWindow Show");
    EXPECT_TRUE(harness.window().isVisible());
    harness.call("MainWindow Update");
    harness.call("MainWindow UpdateGL");
    harness.call("MainWindow About");
    // A single box also shows that none of the words before About was answered with the
    // unknown-word warning.
    ASSERT_EQ(harness.closer().seen().size(), 1u);
    EXPECT_EQ(harness.closer().seen()[0].className, "AboutDialog");
}

TEST(Messages, KindsGoToABoxTheStatusBarOrTheLog)
{
    WindowHarness harness;
    MainWindow& window = harness.window();
    // The second argument picks the outlet: 1 is the status bar, 2 the log and 0 a box.
    EXPECT_TRUE(window.showMessage("in the bar", 1));
    EXPECT_EQ(harness.data().statusLabel->text(), "in the bar");
    EXPECT_TRUE(harness.data().statusTimer->isActive());
    EXPECT_EQ(harness.data().statusTimer->interval(), 5000);
    // The timer's end empties the bar.
    QMetaObject::invokeMethod(harness.data().statusTimer, "timeout");
    EXPECT_EQ(harness.data().statusLabel->text(), "");

    window.showMessage("in the log", 2);
    EXPECT_TRUE(harness.terminalText().endsWith("in the log"));
    EXPECT_NE(harness.stderrLog().text().find("Orvane:3 in the log\n"), std::string::npos);

    window.showMessage("in a box", 0);
    ASSERT_EQ(harness.closer().seen().size(), 1u);
    EXPECT_EQ(harness.closer().seen()[0].text, "in a box");
    EXPECT_EQ(harness.closer().seen()[0].title, "Orvane");

    // A kind outside these three is dropped: the box count stays at 1 and the bar stays empty.
    window.showMessage("nowhere", 7);
    EXPECT_EQ(harness.closer().seen().size(), 1u);
    EXPECT_EQ(harness.data().statusLabel->text(), "");
}

TEST(Messages, AStatusMessageFromAnotherThreadArrivesQueued)
{
    WindowHarness harness;
    QThread* worker = QThread::create([&] { harness.window().showMessage("from a worker", 1); });
    worker->start();
    // The label changes only when this thread handles the queued message, so the wait comes before
    // the join.
    ASSERT_TRUE(waitUntil([&] { return harness.data().statusLabel->text() == "from a worker"; }));
    worker->wait();
    delete worker;
}

TEST(Exit, EndsTheProgramEvenWithAParentlessWindowOpen)
{
    WindowHarness harness;
    quitOnClose(&harness.window());
    // A visible window without a parent keeps Qt's quit on the last closed window from happening,
    // so the end must come from closing the main window.
    QWidget optionWindow;
    optionWindow.show();
    // Deferred until the event loop runs, because a quit requested before that would have no
    // effect.
    QTimer::singleShot(0, [] { Tarnel::Commands::Instance().Call("MainWindow Exit"); });
    EXPECT_TRUE(execQuitsWithin());
    EXPECT_FALSE(harness.window().isVisible());
}
