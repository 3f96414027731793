// Menus, tool bar, languages and the History menu; what the File, Tools and
// Help entries say and where their dialogs start.

#include "app/CommandAction.h"
#include "app/Languages.h"
#include "app/OpenHistory.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "project/project/OrvaneProject.h"
#include "tests/app/support/ProjectFixtures.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/UrlCatcher.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <map>
#include <optional>

using namespace orvane::test;

namespace {

// Starts the main window through WindowHarness in all but the help page test, then looks at menus,
// settings, the status label and the dialogs the harness answered. Menu entries are CommandActions
// whose cmd is a line of text; tests compare these lines, trigger the actions or send a line
// themselves with harness.call. Settings and files that the start reads, such as the language and
// the history, must be in place before the harness is constructed. Menus are flattened into Entry
// lists and compared as one text.
struct Entry {
    QString text;     // after the start-up's retitling, English
    QString command;  // empty for a separator or a sub-menu
};

// Reads the actions in display order. Separators and sub-menus are sorted out first, since neither
// has a command. What is left but is no CommandAction gets a "(no command)" mark, so it cannot
// pass for an expected entry.
std::vector<Entry> entriesOf(QMenu* menu)
{
    std::vector<Entry> entries;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            entries.push_back({"-", ""});
        else if (action->menu())
            entries.push_back({action->text() + " >", ""});
        else if (auto* command = qobject_cast<CommandAction*>(action))
            entries.push_back({action->text(), command->cmd});
        else
            entries.push_back({action->text() + " (no command)", ""});
    }
    return entries;
}

// Entry has no comparison of its own. Joining each one as "text | command" on its own line gives
// strings that can be compared, and a mismatch then prints both whole menus instead of one
// differing element.
std::string describe(const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& entry : entries)
        text += entry.text.toStdString() + " | " + entry.command.toStdString() + "\n";
    return text;
}

std::string& setting(const char* key)
{
    return Tarnel::Config::Instance().GetString(key, "");
}

}  // namespace

TEST(Menus, HaveTheEntriesAndCommandsOfEveryMenuInOrder)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();

    QStringList bar;
    for (QAction* action : harness.window().menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Project", "&Tools", "&Window", "&Help"}));

    // Each menu stands beside its full expected content, so an added, missing or moved entry
    // fails. A title ending in " >" marks a sub-menu, whose own entries are listed under its own
    // pointer.
    const std::vector<std::pair<QMenu*, std::vector<Entry>>> menus = {
        {d.fileMenu,
         {{"&New", "MainWindow New"},
          {"&Open", "MainWindow Open"},
          {"&Save", "MainWindow Save"},
          {"-", ""},
          {"&Export >", ""},
          {"&History >", ""},
          {"-", ""},
          {"&Global Options", "MainWindow GlobalOption"},
          {"-", ""},
          {"&Quit", "MainWindow Exit"}}},
        {d.exportMenu,
         {{"Sparse point cloud (*.ply)", "MainWindow Export *.ply"},
          {"Ortho image (*.png)", "MainWindow Export *.png"},
          {"Ortho image (*.tif)", "MainWindow Export *.tif"},
          {"Export Other Data", "MainWindow Export"}}},
        {d.projectMenu,
         {{"&Start", "MainWindow System Start"},
          {"&Pause", "MainWindow System Pause"},
          {"&Stop", "MainWindow System Stop"},
          {"-", ""},
          {"&Project Options", "MainWindow RunOption"},
          {"&Home", "MainWindow GoHome"}}},
        {d.toolsMenu, {{"&Calibrator", "MainWindow Calibrator"}}},
        {d.windowMenu,
         {{"Tool&bar", "MainWindow Window ToolBar"},
          {"&Side Bar", "MainWindow Window SideBar"},
          {"&Terminal", "MainWindow Window Terminal"}}},
        {d.helpMenu, {{"&About", "MainWindow About"}, {"Hel&p", "MainWindow Help"}}},
    };
    for (const auto& [menu, expected] : menus) {
        const std::vector<Entry> seen = entriesOf(menu);
        EXPECT_EQ(describe(seen), describe(expected)) << menu->title().toStdString();
    }

    // Enabled states, check marks, object names, shortcuts and icons.
    for (CommandAction* action : {d.actStart, d.actPause, d.actStop, d.actProjectOptions, d.actHome})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    for (CommandAction* action : {d.actNew, d.actOpen, d.actSave, d.actCalibrator, d.actAbout})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    const std::pair<CommandAction*, const char*> window[] = {
        {d.actWindowToolBar, "ToolBar"}, {d.actWindowSideBar, "SideBar"}, {d.actWindowTerminal, "Terminal"}};
    for (const auto& [action, name] : window) {
        EXPECT_TRUE(action->isCheckable() && action->isChecked()) << name;
        EXPECT_EQ(action->objectName(), name);
    }
    // The object name keeps the ampersand of the creation text, so a lookup by name has to include
    // it.
    EXPECT_EQ(d.actOpen->objectName(), "&Open");
    EXPECT_EQ(d.actNew->shortcut(), QKeySequence(QKeySequence::New));
    EXPECT_EQ(d.actOpen->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(d.actSave->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(d.actExportOther->shortcut(), QKeySequence(QKeySequence::SaveAs));
    // The casts give the braced list one element type. menuAction() returns a plain QAction
    // pointer, and the type cannot be deduced from a mix of the two.
    for (QAction* action : {(QAction*)d.actNew, (QAction*)d.actOpen, (QAction*)d.actSave, (QAction*)d.actStart,
                            (QAction*)d.actPause, (QAction*)d.actStop, (QAction*)d.actProjectOptions,
                            (QAction*)d.actHome, d.exportMenu->menuAction()})
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    EXPECT_FALSE(harness.window().windowIcon().isNull());
    // Status tips come with the loaded translation, English included; a start in a language that
    // cannot be loaded leaves them empty.
    EXPECT_EQ(d.actNew->statusTip(), "Create a new project.");
    EXPECT_EQ(d.actExportOther->statusTip(), "Export the point cloud and the ortho image.");
}

TEST(Menus, ToolBarHoldsHomeNewOpenThenTheRunControls)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    // The null entry stands for the separator between the project actions and the run controls.
    const QList<QAction*> expected = {d.actHome, d.actNew, d.actOpen, nullptr, d.actStart, d.actPause, d.actStop};
    const QList<QAction*> actions = d.toolBar->actions();
    // Stops the test here on a difference, because the loop indexes both lists with the same
    // counter.
    ASSERT_EQ(actions.size(), expected.size());
    for (int i = 0; i < actions.size(); ++i) {
        if (expected[i])
            EXPECT_EQ(actions[i], expected[i]) << i;
        else
            EXPECT_TRUE(actions[i]->isSeparator()) << i;
    }
    EXPECT_EQ(d.toolBar->windowTitle(), "&Toolbar");
    EXPECT_TRUE(d.toolBar->isMovable());
}

TEST(Menus, ATriggeredEntryRunsItsCommandLine)
{
    WindowHarness harness;
    QStringList heard;
    // The handler captures nothing, so it reaches the local list through this pointer; a static
    // can be named in a lambda without being captured. It is set again on the next line for the
    // present run.
    static QStringList* sink = nullptr;
    sink = &heard;
    Tarnel::Commands::Instance().RegisterCommand(
        "Probe", [](void*, std::string, std::string parameters) { *sink << QString::fromStdString(parameters); },
        nullptr);
    // The first word of the line picks the command and the rest arrives as one string, so "Probe a
    // b" gives "a b". The action is declared after the harness and thus destroyed before it, which
    // keeps the menu from deleting a child that lives on the stack.
    CommandAction probe("Probe a b", "Probe", harness.data().toolsMenu);
    probe.trigger();
    probe.trigger();
    EXPECT_EQ(heard, QStringList({"a b", "a b"}));
    // Found by object name among the menu's children, which shows that the constructor set both
    // the name and the parent.
    EXPECT_EQ(harness.data().toolsMenu->findChild<CommandAction*>("Probe"), &probe);
}

TEST(Languages, SwitchRetitlesTheMenusAndSetsTheLanguageCode)
{
    WindowHarness harness;
    MainWindow& window = harness.window();
    MainWindowData& d = harness.data();

    EXPECT_TRUE(window.slotSetLanguage(QString::fromUtf8("简体中文")));
    // The code is kept apart from the language's name: the setting holds "CN" while the window's
    // data keeps the full name.
    EXPECT_EQ(setting("MainWindow.LanguageCode"), "CN");
    EXPECT_EQ(d.language, QString::fromUtf8("简体中文"));
    EXPECT_EQ(d.fileMenu->title(), QString::fromUtf8("文件(&F)"));
    EXPECT_EQ(d.actGlobalOptions->text(), QString::fromUtf8("全局选项(&G)"));
    EXPECT_EQ(d.actExportPng->text(), QString::fromUtf8("正射影像 (*.png)"));
    EXPECT_EQ(d.actNew->statusTip(), QString::fromUtf8("创建一个新项目。"));

    EXPECT_TRUE(window.slotSetLanguage("English"));
    EXPECT_EQ(setting("MainWindow.LanguageCode"), "EN");
    EXPECT_EQ(d.fileMenu->title(), "&File");

    // A language without its own file fails and leaves the titles alone,
    // whatever file Qt could have found instead.
    window.slotSetLanguage(QString::fromUtf8("简体中文"));
    // A failed switch still leaves traces. The asked name is stored and the code falls back to
    // "EN", while the menus stay in the language loaded before, here Chinese. Code that reads the
    // language setting cannot take it for the language on screen.
    EXPECT_FALSE(window.slotSetLanguage("Klingon"));
    EXPECT_EQ(setting("MainWindow.LanguageCode"), "EN");
    EXPECT_EQ(d.language, "Klingon");
    EXPECT_EQ(d.fileMenu->title(), QString::fromUtf8("文件(&F)"));
    EXPECT_TRUE(window.slotSetLanguage(""));
    EXPECT_EQ(d.fileMenu->title(), "&File");
}

TEST(Languages, ChineseAlsoSwitchesQtsOwnTexts)
{
    // Expected texts as Qt's own Chinese catalogue gives them (lconvert
    // -i qtbase_zh_CN.qm).
    WindowHarness harness;
    MainWindow& window = harness.window();
    ASSERT_TRUE(window.slotSetLanguage(QString::fromUtf8("简体中文")));
    // These contexts belong to Qt, not to the program, so they only change if Qt's own catalogue
    // is installed beside the program's translation.
    EXPECT_EQ(QCoreApplication::translate("QWizard", "&Next >"), QString::fromUtf8("下一步(&N) >"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
    // A real message box shows that the catalogue reaches Qt's widgets as well as direct lookups.
    QMessageBox box(QMessageBox::NoIcon, "t", "x", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8("是(&Y)"));

    ASSERT_TRUE(window.slotSetLanguage("English"));
    // With the Chinese catalogue removed, translate finds nothing and returns the source text
    // itself.
    EXPECT_EQ(QCoreApplication::translate("QWizard", "&Next >"), "&Next >");
    window.slotSetLanguage(QString::fromUtf8("简体中文"));
    EXPECT_FALSE(window.slotSetLanguage("Klingon"));
    // Here the failed switch differs from what it does to the menus: Qt's texts return to English,
    // although the program's own titles keep the language loaded before.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST(Languages, ReachTheWindowAsACommandAndAreListedFromTheTranslationFolder)
{
    WindowHarness harness;
    // The language name is the rest of the command line and travels as UTF-8, so names outside
    // ASCII must survive the parsing.
    harness.call("MainWindow SetLanguage 简体中文");
    EXPECT_EQ(harness.data().helpMenu->title(), QString::fromUtf8("帮助(&H)"));
    EXPECT_EQ(availableLanguages(":/trans", "orvane_"), QStringList({"English", QString::fromUtf8("简体中文")}));
    // A name without a code of its own gets "EN" rather than an empty code or an error.
    EXPECT_EQ(languageCode("Deutsch"), "EN");
    // The path is folder, prefix, language name and ".qm" put together, so the name offered in the
    // list is also part of the file's name.
    EXPECT_EQ(translationFile(":/trans", "orvane_", "English"), ":/trans/orvane_English.qm");
}

TEST(Languages, AStartWithAMissingLanguageKeepsTheCreationTexts)
{
    // Has to be set before the harness is built, as the language is loaded while the window
    // starts.
    Tarnel::Config::Instance().Insert("MainWindow.Language", "Klingon");
    WindowHarness harness;
    // These texts differ from the English ones after a normal start, "&Global Options" and
    // "&Project Options". The English wording thus comes from a translation file too, and without
    // one the texts given at creation remain.
    EXPECT_EQ(harness.data().actGlobalOptions->text(), "&Global Option");
    EXPECT_EQ(harness.data().actProjectOptions->text(), "Project &Options");
    EXPECT_TRUE(harness.data().actNew->statusTip().isEmpty());
}

TEST(Languages, AStartInChineseShowsTheDockTabsAndLayersInChinese)
{
    Tarnel::Config::Instance().Insert("MainWindow.Language", "简体中文");
    WindowHarness harness;
    EXPECT_EQ(harness.data().upperTabs->tabText(0), QString::fromUtf8("图层"));
    EXPECT_EQ(harness.data().lowerTabs->tabText(1), QString::fromUtf8("图像查看器"));
    // This message is set during the start, so the translation must already be installed when the
    // window reports itself shown.
    EXPECT_EQ(harness.data().statusLabel->text(), QString::fromUtf8("窗口已显示。"));
}

TEST(History, EveryNonEmptyLineBecomesAnOpenEntryInFileOrder)
{
    const std::string user = tempDir() + "/orvane";
    std::filesystem::create_directories(user);
    // The empty middle line must give no entry. The first path holds a space and the second
    // non-ASCII characters, and both have to come through whole.
    writeFile(user + "/history.txt", "/data/a b.orv\n\n/data/工程.orv\n");
    WindowHarness harness;
    const std::vector<Entry> entries = entriesOf(harness.data().historyMenu);
    // The path follows the command unquoted, space included, so the Open command has to take
    // everything after its name as one path.
    const std::vector<Entry> expected = {{"/data/a b.orv", "MainWindow Open /data/a b.orv"},
                                         {QString::fromUtf8("/data/工程.orv"),
                                          QString::fromUtf8("MainWindow Open /data/工程.orv")}};
    EXPECT_EQ(describe(entries), describe(expected));
}

TEST(History, AMissingFileLeavesTheMenuEmpty)
{
    WindowHarness harness;
    EXPECT_TRUE(harness.data().historyMenu->actions().isEmpty());
}

TEST(History, APipeDoesNotHoldTheStart)
{
    const std::string user = tempDir() + "/orvane";
    std::filesystem::create_directories(user);
    // Opening a pipe for reading normally blocks until a writer appears, so a start that simply
    // opened the history file would hang here.
    const NamedPipe pipe(user + "/history.txt");
    // The optional lets the constructor run inside the timed call below while the window lives on
    // for the check after it.
    std::optional<WindowHarness> harness;
    EXPECT_TRUE(returnsHereWithin([&] { harness.emplace(); }, pipe)) << "the start waited on the pipe";
    EXPECT_TRUE(harness->data().historyMenu->actions().isEmpty());
}

TEST(History, AHugeFileIsNotReadAndTheNextOpenStartsItAfresh)
{
    const std::string user = tempDir() + "/orvane";
    std::filesystem::create_directories(user);
    const std::string history = user + "/history.txt";
    writeFile(history, "");
    // Sets the length to 1 << 30 = 1073741824 bytes without writing them, far over the 65536 that
    // the message below gives as the limit. The test stays quick, and a start that read the file
    // would take in a gigabyte.
    std::filesystem::resize_file(history, std::uint64_t(1) << 30);
    WindowHarness harness;
    EXPECT_TRUE(harness.data().historyMenu->actions().isEmpty());
    EXPECT_NE(harness.stderrLog().text().find("Not read: history file " + history +
                                              " holds 1073741824 bytes; at most 65536 are taken."),
              std::string::npos)
        << harness.stderrLog().text();
    // The old content is not carried over: the file shrinks to the one new line, so the next start
    // can read it again.
    EXPECT_TRUE(putFirstInHistory(QString::fromStdString(history), "/data/site.orv"));
    EXPECT_EQ(readFile(history), "/data/site.orv\n");
}

TEST(WindowMenu, EntriesShowAndHideTheirWidgetsAndFollowADirectClose)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    d.actWindowTerminal->trigger();
    EXPECT_FALSE(d.actWindowTerminal->isChecked());
    // isHidden() reports the widget's own hidden state, whereas isVisible() also depends on
    // whether its parents are shown.
    EXPECT_TRUE(d.terminal->isHidden());
    d.actWindowTerminal->trigger();
    EXPECT_FALSE(d.terminal->isHidden());

    d.actWindowToolBar->trigger();
    EXPECT_TRUE(d.toolBar->isHidden());
    d.actWindowToolBar->trigger();
    EXPECT_FALSE(d.toolBar->isHidden());

    // Closing the dock itself unticks its entry; the next trigger shows it.
    d.sideBar->close();
    // The check mark follows the widget's visibility, not just the entry's own triggers. If it
    // kept its tick here, the next trigger would hide a dock that is already closed.
    EXPECT_FALSE(d.actWindowSideBar->isChecked());
    d.actWindowSideBar->trigger();
    EXPECT_TRUE(d.actWindowSideBar->isChecked());
    EXPECT_FALSE(d.sideBar->isHidden());
    // The tool bar is hidden from code, without its entry, and the tick must follow in the same
    // way as for the dock.
    d.toolBar->hide();
    EXPECT_FALSE(d.actWindowToolBar->isChecked());
}

TEST(History, ProjectsOpenedWhileTheWindowRunsEnterTheMenuAtOnce)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    const GpsAttitudeVector fix = {108.9, 34.2, 500, 5, 5, 10};
    const QString a = QString::fromStdString(makeImageProject(tempDir() + "/a", "a", {fix}));
    const QString b = QString::fromStdString(makeImageProject(tempDir() + "/b", "b", {fix}));
    // Reads the menu afresh at each call, since opening a project rebuilds the entries and action
    // pointers taken earlier may be gone.
    auto menu = [&] {
        QStringList texts;
        for (QAction* action : d.historyMenu->actions())
            texts << action->text();
        return texts;
    };

    ASSERT_TRUE(harness.window().slotOpen(a));
    EXPECT_EQ(menu(), QStringList({a}));
    ASSERT_TRUE(harness.window().slotOpen(b));
    // The project opened last stands first, so the list runs from newest to oldest.
    EXPECT_EQ(menu(), QStringList({b, a}));

    // An entry opens its project, and the menu is built anew under it.
    d.historyMenu->actions()[1]->trigger();
    // Index 1 was project a, because b had been opened after it. Opening a again moves it to the
    // top instead of listing it twice, and b slips to index 1.
    EXPECT_EQ(d.project->projectName(), "a");
    EXPECT_EQ(menu(), QStringList({a, b}));
    EXPECT_EQ(qobject_cast<CommandAction*>(d.historyMenu->actions()[1])->cmd, "MainWindow Open " + b);
}

TEST(Menus, ExportEntriesWaitForAProjectAndAnExportCommandWithoutOneIsTold)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    const std::vector<CommandAction*> exports = {d.actExportPly, d.actExportPng, d.actExportTif, d.actExportOther};
    for (CommandAction* action : exports)
        EXPECT_FALSE(action->isEnabled()) << action->cmd.toStdString();
    for (const char* command : {"MainWindow Export *.ply", "MainWindow Export"}) {
        // Cleared before each command, so the second one has to set the message itself and cannot
        // pass on the text left by the first.
        d.statusLabel->clear();
        harness.call(command);
        EXPECT_EQ(d.statusLabel->text(), "No project is open to export!") << command;
    }
    // The refusal appears in the status bar alone; a dialog opened by either command would show up
    // here.
    EXPECT_TRUE(harness.closer().seen().empty()) << harness.closer().describe().toStdString();

    ASSERT_TRUE(harness.window().slotOpen(
        QString::fromStdString(makeImageProject(tempDir() + "/site", "site", {{108.9, 34.2, 500, 5, 5, 10}}))));
    // Opening a project enables all four entries, the same ones that were checked as disabled at
    // the start.
    for (CommandAction* action : exports)
        EXPECT_TRUE(action->isEnabled()) << action->cmd.toStdString();
}

TEST(Save, ASavedProjectIsToldInTheStatusBarAndTheLog)
{
    WindowHarness harness;
    const std::string file = makeImageProject(tempDir() + "/site", "site", {{108.9, 34.2, 500, 5, 5, 10}});
    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(file)));
    const std::string other = tempDir() + "/copy.orv";
    const struct {
        std::string command;
        // Where the file is expected: plain Save writes to the file the project was opened from,
        // and Save with a path writes to that path.
        std::string saved;
    } cases[] = {{"MainWindow Save", file}, {"MainWindow Save " + other, other}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        harness.call(c.command);
        // The status bar gives just the file name, "Saved copy.orv", while the log gives the full
        // path. Checking the end of the terminal text makes the message the last thing logged.
        EXPECT_EQ(harness.data().statusLabel->text().toStdString(),
                  "Saved " + std::filesystem::path(c.saved).filename().string());
        EXPECT_TRUE(harness.terminalText().endsWith(QString::fromStdString("Project saved to " + c.saved)))
            << harness.terminalText().toStdString();
    }
    // Progress dialogs are left out of this check, so saving may show one, but no other dialog may
    // appear.
    EXPECT_TRUE(harness.closer().seenWithoutProgress().empty()) << harness.closer().describe().toStdString();
}

TEST(Open, TheDialogStartsInTheProjectsFolderThenAtTheFileOpenedLast)
{
    QStringList folders;
    WindowSetup setup;
    // Runs for each modal dialog the window opens. The folder is noted before the dialog is
    // rejected, and rejecting it means that no project is opened this way. The list is captured by
    // reference and declared before the harness, so it outlives every call.
    setup.answer = [&folders](QWidget* modal) {
        if (auto* files = qobject_cast<QFileDialog*>(modal))
            folders << files->directory().absolutePath();
        return ModalCloser::reject(modal);
    };
    WindowHarness harness(setup);
    // Asked while no project has been opened, so the dialog falls back to the projects folder. The
    // same command further down starts in the folder of the file opened in between.
    harness.call("MainWindow Open");
    const std::string file = makeImageProject(tempDir() + "/site", "site", {{108.9, 34.2, 500, 5, 5, 10}});
    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(file)));
    harness.call("MainWindow Open");
    EXPECT_EQ(folders, QStringList({QString::fromStdString(tempDir() + "/orvane/projects"),
                                    QString::fromStdString(tempDir() + "/site")}));
}

TEST(Menus, F1OpensTheHelp)
{
    WindowHarness harness;
    // Has to exist before the key press, as the help address is opened while the key is being
    // handled.
    UrlCatcher catcher;
    EXPECT_EQ(harness.data().actHelp->shortcut(), QKeySequence(QKeySequence::HelpContents));
    // Qt matches shortcuts against the active window, so without this the key press may never
    // reach the menu entry.
    QApplication::setActiveWindow(&harness.window());
    QTest::keyClick(&harness.window(), Qt::Key_F1);
    ASSERT_EQ(catcher.opened().size(), 1u);
    // The folder in the path is the language code, "EN" after a start without a language setting.
    EXPECT_TRUE(catcher.opened()[0].toLocalFile().endsWith("/help/EN/Home.html")) << catcher.opened()[0].toString().toStdString();
}

TEST(Menus, TheCalibratorFromTheMenuSaysWhatItNeedsOrWhatItWrote)
{
    const std::string folder = tempDir() + "/calib";
    std::filesystem::create_directories(folder);
    // Set before the start, and the same folder appears in every expected message, with or without
    // a calibration written.
    Tarnel::Config::Instance().Insert("MainWindow.CalibFolder", folder);
    WindowHarness harness;
    MainWindowData& d = harness.data();
    const std::string ombrel = ORVANE_BIN_DIR "/Ombrel";
    // Run in this order on one window. The first command gives no arguments and writes nothing;
    // the second writes Cam.cam; the third writes the same name with another image size, so a
    // check for a new file name alone would miss it.
    const struct {
        std::string program;  // what the menu's command runs
        std::string said;     // the start of the box
    } cases[] = {
        {ombrel, "The calibration program ended and wrote no calibration into the calibration folder " + folder +
                     ".\nIt calibrates the camera of a new project's photos"},
        {ombrel + " Folder2SaveHint=" + folder + " FileName2Save=Cam.cam ImageWidth=640 ImageHeight=480",
         "The calibration program wrote Cam.cam into the calibration folder " + folder + "."},
        // The same calibration written once more is written all the same.
        {ombrel + " Folder2SaveHint=" + folder + " FileName2Save=Cam.cam ImageWidth=800 ImageHeight=600",
         "The calibration program wrote Cam.cam into the calibration folder " + folder + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        d.calibProgram = QString::fromStdString(c.program);
        // The list of seen dialogs grows over the cases, so the count is compared with the value
        // before the trigger. Exactly one box may come from each run.
        const std::size_t before = harness.closer().seen().size();
        d.actCalibrator->trigger();
        ASSERT_EQ(harness.closer().seen().size(), before + 1) << harness.closer().describe().toStdString();
        // Compares only the start of the text, because the first message goes on after the part
        // given here.
        EXPECT_TRUE(harness.closer().seen().back().text.startsWith(QString::fromStdString(c.said)))
            << harness.closer().describe().toStdString();
    }
}

TEST(Help, EveryLanguageHasTheSameSectionsAndNumbersItsStepsOnce)
{
    // The pages are looked up relative to the program folder, and weakly_canonical removes the
    // ".." from the path. No window is needed for this test.
    const std::string help =
        std::filesystem::weakly_canonical(ORVANE_BIN_DIR "/../share/orvane/help").string();
    const QRegularExpression section("<h2 id=\"([^\"]+)\"");
    // The lazy match ends each list at its own closing tag instead of running on to the page's
    // last one. The option lets the dot match line breaks, as a list spans several lines.
    const QRegularExpression orderedList("<ol>(.*?)</ol>", QRegularExpression::DotMatchesEverythingOption);
    // An item whose text starts with a number of its own: the list numbers
    // it already ("2. 1. Choose ...").
    const QRegularExpression numberedItem("<li>(<[^>]+>)*\\s*\\d+\\.");
    std::map<std::string, QStringList> sections;
    for (const char* language : {"EN", "CN"}) {
        SCOPED_TRACE(language);
        const QString page = QString::fromStdString(readFile(help + "/" + language + "/Home.html"));
        // Collects the ids in page order, so the comparison at the end covers their order as well
        // as their presence.
        for (auto match = section.globalMatch(page); match.hasNext();)
            sections[language] << match.next().captured(1);
        int lists = 0;
        for (auto match = orderedList.globalMatch(page); match.hasNext(); ++lists) {
            const QString list = match.next().captured(1);
            // The pattern allows tags and spaces between the item's start and its number, so a
            // typed number in bold is caught as well.
            EXPECT_FALSE(numberedItem.match(list).hasMatch()) << list.toStdString();
        }
        // Guards against an empty check: with no list matched, the loop above would pass without
        // looking at anything.
        EXPECT_GT(lists, 0);
        EXPECT_TRUE(sections[language].contains("3d"));
        EXPECT_TRUE(page.contains("Ctrl")) << "picking in 3D is described";
    }
    // Both lists must agree in ids and order, so a section added to one language has to be added
    // at the same place in the other.
    EXPECT_EQ(sections["EN"], sections["CN"]);
}
