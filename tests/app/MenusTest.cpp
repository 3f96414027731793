// Menus, tool bar, languages and the History menu.

#include "app/CommandAction.h"
#include "app/Languages.h"
#include "app/OpenHistory.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>

#include <filesystem>
#include <optional>

using namespace orvane::test;

namespace {

struct Entry {
    QString text;     // after the start-up's retitling, English
    QString command;  // empty for a separator or a sub-menu
};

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
         {{"Sparse PointCloud (*.ply)", "MainWindow Export *.ply"},
          {"OrthoImage Export (*.png)", "MainWindow Export *.png"},
          {"OrthoImage Export (*.tif)", "MainWindow Export *.tif"},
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
         {{"Tool&Bar", "MainWindow Window ToolBar"},
          {"&SideBar", "MainWindow Window SideBar"},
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
    EXPECT_EQ(d.actOpen->objectName(), "&Open");
    EXPECT_EQ(d.actNew->shortcut(), QKeySequence(QKeySequence::New));
    EXPECT_EQ(d.actOpen->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(d.actSave->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(d.actExportOther->shortcut(), QKeySequence(QKeySequence::SaveAs));
    for (QAction* action : {(QAction*)d.actNew, (QAction*)d.actOpen, (QAction*)d.actSave, (QAction*)d.actStart,
                            (QAction*)d.actPause, (QAction*)d.actStop, (QAction*)d.actProjectOptions,
                            (QAction*)d.actHome, d.exportMenu->menuAction()})
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    EXPECT_FALSE(harness.window().windowIcon().isNull());
    EXPECT_EQ(d.actNew->statusTip(), "Create a new project.");
    EXPECT_EQ(d.actExportOther->statusTip(), "Export pointcloud and ortho-image.");
}

TEST(Menus, ToolBarHoldsHomeNewOpenThenTheRunControls)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    const QList<QAction*> expected = {d.actHome, d.actNew, d.actOpen, nullptr, d.actStart, d.actPause, d.actStop};
    const QList<QAction*> actions = d.toolBar->actions();
    ASSERT_EQ(actions.size(), expected.size());
    for (int i = 0; i < actions.size(); ++i) {
        if (expected[i])
            EXPECT_EQ(actions[i], expected[i]) << i;
        else
            EXPECT_TRUE(actions[i]->isSeparator()) << i;
    }
    EXPECT_EQ(d.toolBar->windowTitle(), "&ToolBar");
    EXPECT_TRUE(d.toolBar->isMovable());
}

TEST(Menus, ATriggeredEntryRunsItsCommandLine)
{
    WindowHarness harness;
    QStringList heard;
    static QStringList* sink = nullptr;
    sink = &heard;
    Tarnel::Commands::Instance().RegisterCommand(
        "Probe", [](void*, std::string, std::string parameters) { *sink << QString::fromStdString(parameters); },
        nullptr);
    CommandAction probe("Probe a b", "Probe", harness.data().toolsMenu);
    probe.trigger();
    probe.trigger();
    EXPECT_EQ(heard, QStringList({"a b", "a b"}));
    EXPECT_EQ(harness.data().toolsMenu->findChild<CommandAction*>("Probe"), &probe);
}

TEST(Languages, SwitchRetitlesTheMenusAndSetsTheLanguageCode)
{
    WindowHarness harness;
    MainWindow& window = harness.window();
    MainWindowData& d = harness.data();

    EXPECT_TRUE(window.slotSetLanguage(QString::fromUtf8("简体中文")));
    EXPECT_EQ(setting("MainWindow.LanguageCode"), "CN");
    EXPECT_EQ(d.language, QString::fromUtf8("简体中文"));
    EXPECT_EQ(d.fileMenu->title(), QString::fromUtf8("文件(&F)"));
    EXPECT_EQ(d.actGlobalOptions->text(), QString::fromUtf8("全局选项(&G)"));
    EXPECT_EQ(d.actExportPng->text(), QString::fromUtf8("导出正射影像 (*.png)"));
    EXPECT_EQ(d.actNew->statusTip(), QString::fromUtf8("创建一个新工程。"));

    EXPECT_TRUE(window.slotSetLanguage("English"));
    EXPECT_EQ(setting("MainWindow.LanguageCode"), "EN");
    EXPECT_EQ(d.fileMenu->title(), "&File");

    // A language without its own file fails and leaves the titles alone,
    // whatever file Qt could have found instead.
    window.slotSetLanguage(QString::fromUtf8("简体中文"));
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
    EXPECT_EQ(QCoreApplication::translate("QWizard", "&Next >"), QString::fromUtf8("下一步(&N) >"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
    QMessageBox box(QMessageBox::NoIcon, "t", "x", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8("是(&Y)"));

    ASSERT_TRUE(window.slotSetLanguage("English"));
    EXPECT_EQ(QCoreApplication::translate("QWizard", "&Next >"), "&Next >");
    window.slotSetLanguage(QString::fromUtf8("简体中文"));
    EXPECT_FALSE(window.slotSetLanguage("Klingon"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST(Languages, ReachTheWindowAsACommandAndAreListedFromTheTranslationFolder)
{
    WindowHarness harness;
    harness.call("MainWindow SetLanguage 简体中文");
    EXPECT_EQ(harness.data().helpMenu->title(), QString::fromUtf8("帮助(&H)"));
    EXPECT_EQ(availableLanguages(":/trans", "orvane_"), QStringList({"English", QString::fromUtf8("简体中文")}));
    EXPECT_EQ(languageCode("Deutsch"), "EN");
    EXPECT_EQ(translationFile(":/trans", "orvane_", "English"), ":/trans/orvane_English.qm");
}

TEST(Languages, AStartWithAMissingLanguageKeepsTheCreationTexts)
{
    Tarnel::Config::Instance().Insert("MainWindow.Language", "Klingon");
    WindowHarness harness;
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
    EXPECT_EQ(harness.data().statusLabel->text(), QString::fromUtf8("窗口已显示。"));
}

TEST(History, EveryNonEmptyLineBecomesAnOpenEntryInFileOrder)
{
    const std::string user = tempDir() + "/orvane";
    std::filesystem::create_directories(user);
    writeFile(user + "/history.txt", "/data/a b.orv\n\n/data/工程.orv\n");
    WindowHarness harness;
    const std::vector<Entry> entries = entriesOf(harness.data().historyMenu);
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
    const NamedPipe pipe(user + "/history.txt");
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
    std::filesystem::resize_file(history, std::uint64_t(1) << 30);
    WindowHarness harness;
    EXPECT_TRUE(harness.data().historyMenu->actions().isEmpty());
    EXPECT_NE(harness.stderrLog().text().find("Not read: history file " + history +
                                              " holds 1073741824 bytes; at most 65536 are taken."),
              std::string::npos)
        << harness.stderrLog().text();
    EXPECT_TRUE(putFirstInHistory(QString::fromStdString(history), "/data/site.orv"));
    EXPECT_EQ(readFile(history), "/data/site.orv\n");
}

TEST(WindowMenu, EntriesShowAndHideTheirWidgetsAndFollowADirectClose)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    d.actWindowTerminal->trigger();
    EXPECT_FALSE(d.actWindowTerminal->isChecked());
    EXPECT_TRUE(d.terminal->isHidden());
    d.actWindowTerminal->trigger();
    EXPECT_FALSE(d.terminal->isHidden());

    d.actWindowToolBar->trigger();
    EXPECT_TRUE(d.toolBar->isHidden());
    d.actWindowToolBar->trigger();
    EXPECT_FALSE(d.toolBar->isHidden());

    // Closing the dock itself unticks its entry; the next trigger shows it.
    d.sideBar->close();
    EXPECT_FALSE(d.actWindowSideBar->isChecked());
    d.actWindowSideBar->trigger();
    EXPECT_TRUE(d.actWindowSideBar->isChecked());
    EXPECT_FALSE(d.sideBar->isHidden());
    d.toolBar->hide();
    EXPECT_FALSE(d.actWindowToolBar->isChecked());
}
