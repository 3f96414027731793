// The window speaks the chosen language: in Chinese no English of ours is
// left on the window, its side panels, its option windows (the choices they
// offer too) and the new-project wizard's pages; a switch at
// run time relabels the side panels and says that a restart completes it;
// in English the option labels are words, not the keys they edit; the log
// tells a project's open in Chinese too. No dialog's title ends in the line
// feed some of their texts carry.

#include "app/FileChooseWidget.h"
#include "app/MainWindowData.h"
#include "app/ShowLayerWidget.h"
#include "dialogs/settings/SettingPathWidget.h"
#include "dialogs/settings/TypeWidget.h"
#include "dialogs/wizard/ImageBrowsePage.h"
#include "dialogs/wizard/NewWidzard.h"
#include "dialogs/wizard/ProjectNamePage.h"
#include "framework/config/Config.h"
#include "framework/core/Map.h"
#include "framework/core/TileManager.h"
#include "project/frame/GpsAttitudeVector.h"
#include "project/project/OrvaneProject.h"
#include "tests/app/support/ProjectFixtures.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidgetItemIterator>
#include <QWizard>

#include <filesystem>

using namespace orvane::test;

namespace {

const QString kChinese = QString::fromUtf8("简体中文");

// One text the user sees, and where.
struct Shown {
    QString where;
    QString text;
};

void addMenuTexts(const QMenu& menu, const QString& where, QList<Shown>& texts)
{
    texts.append({where + " menu", menu.title()});
    for (QAction* action : menu.actions()) {
        if (action->menu())
            addMenuTexts(*action->menu(), where, texts);
        else if (!action->isSeparator() && !action->text().startsWith('/'))  // not the History's paths
            texts.append({where + " menu entry", action->text()});
    }
}

// The texts a window and its children show, also those on tab pages not
// in front and on a wizard's other pages, with its menus, tool bar, status
// tips and the choices of its option rows; not the values of fields (file
// names, numbers).
QList<Shown> shownTexts(QWidget& top)
{
    QList<Shown> texts{{"window title", top.windowTitle()}};
    if (auto* bar = top.findChild<QMenuBar*>()) {
        for (QAction* action : bar->actions()) {
            if (action->menu())
                addMenuTexts(*action->menu(), "", texts);
        }
    }
    for (QAction* action : top.findChildren<QAction*>())
        texts.append({"status tip", action->statusTip()});
    for (QWidget* widget : top.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.append({"label", label->text()});
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts.append({"button", button->text()});
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts.append({"group", group->title()});
        else if (qobject_cast<QDockWidget*>(widget) || qobject_cast<QToolBar*>(widget))
            texts.append({"dock or tool bar title", widget->windowTitle()});
        else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts.append({"tab", tabs->tabText(i)});
        } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            for (int i = 0; header->model() && i < header->count(); ++i)
                texts.append({"column title", header->model()->headerData(i, header->orientation()).toString()});
        } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                texts.append({"tree entry", (*it)->text(0)});
        } else if (auto* choices = qobject_cast<QComboBox*>(widget);
                   choices && qobject_cast<TypeWidget*>(choices->parentWidget())) {
            for (int i = 0; i < choices->count(); ++i)
                texts.append({"choice", choices->itemText(i)});
        }
    }
    if (auto* wizard = qobject_cast<QWizard*>(&top)) {
        for (int id : wizard->pageIds())
            texts.append({"page title", wizard->page(id)->title()});
    }
    return texts;
}

// The project the tests open; its name is the user's, not ours.
const char* const kProjectName = "survey";

// The same in every language: our name, the name English has in every
// language's list of languages, the symbols of a camera's parameters, and
// the project's name, which is the user's.
const QStringList kSameInEveryLanguage = {"Orvane", "OrvaneGUI", "English", "fx", "fy", "cx", "cy", kProjectName};

// Words of the English alphabet with a small letter in them: acronyms
// ("SLAM", "GPS"), units, file patterns, paths and the words above pass.
QStringList englishWords(QString text)
{
    text.remove(QRegularExpression("\\*\\.\\w+"));
    text.remove(QRegularExpression("/\\S*"));
    QStringList words;
    QRegularExpressionMatchIterator it = QRegularExpression("[A-Za-z]{2,}").globalMatch(text);
    while (it.hasNext()) {
        const QString word = it.next().captured();
        if (word.contains(QRegularExpression("[a-z]")) && !kSameInEveryLanguage.contains(word))
            words << word;
    }
    return words;
}

// "where: text" for every text with English of ours in it.
std::string englishLeft(const QList<Shown>& texts)
{
    QString found;
    for (const Shown& shown : texts) {
        if (!englishWords(shown.text).isEmpty())
            found += shown.where + ": \"" + shown.text + "\"\n";
    }
    return found.toStdString();
}

QWidget* topLevelTitled(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title)
            return widget;
    }
    return nullptr;
}

// The language the window starts in, for one test: the store is the
// process's, and a program run as a whole runs every case in one process.
class StartLanguage {
public:
    explicit StartLanguage(const QString& language)
    {
        Tarnel::Config::Instance().Insert("MainWindow.Language", language.toStdString());
    }
    ~StartLanguage() { Tarnel::Config::Instance().Insert("MainWindow.Language", ""); }
};

std::string openSurvey(WindowHarness& harness)
{
    const std::vector<GpsAttitudeVector> records = {{108.9, 34.2, 500, 5, 5, 10, 120, 3},
                                                     {108.91, 34.21, 510, 5, 5, 10, 130, 3}};
    const std::string file = makeImageProject(tempDir() + "/" + kProjectName, kProjectName, records);
    EXPECT_TRUE(harness.window().slotOpen(QString::fromStdString(file)));
    return file;
}

}  // namespace

TEST(WindowLanguage, ChineseWindowAndOptionWindowsShowNoEnglishOfOurs)
{
    const StartLanguage chinese(kChinese);
    WindowHarness harness;
    openSurvey(harness);
    harness.call("MainWindow RunOption");
    harness.call("MainWindow GlobalOption");
    QApplication::processEvents();

    QWidget* projectOptions = topLevelTitled(QString::fromUtf8("项目选项"));
    QWidget* globalOptions = topLevelTitled(QString::fromUtf8("Orvane 选项"));
    ASSERT_NE(projectOptions, nullptr);
    ASSERT_NE(globalOptions, nullptr);
    QList<Shown> texts = shownTexts(harness.window());
    texts += shownTexts(*projectOptions);
    texts += shownTexts(*globalOptions);
    EXPECT_EQ(englishLeft(texts), "");
    EXPECT_EQ(harness.window().windowTitle(), QString::fromUtf8("Orvane 项目：survey"));
}

// The log tells a project's open in the user's language, and so why a
// project file was refused.
TEST(WindowLanguage, ChineseLogTellsTheProjectsOpenAndWhyOneFails)
{
    const StartLanguage chinese(kChinese);
    WindowHarness harness;
    const std::string file = openSurvey(harness);
    const std::string folder = tempDir() + "/" + kProjectName;
    std::string tooLong = "<project";
    for (int i = 0; i < 65; ++i)
        tooLong += " a" + std::to_string(i) + "=\"\"";
    const std::string refused = tempDir() + "/refused.orv";
    writeFile(refused, tooLong + "/>");
    EXPECT_FALSE(harness.window().slotOpen(QString::fromStdString(refused)));

    const QString log = harness.terminalText();
    const QStringList lines = log.split('\n');
    for (const std::string& line : std::vector<std::string>{
             "加载项目：" + file, "   项目名称：  " + std::string(kProjectName), "   项目文件夹：" + folder,
             "   项目类型：  图像", "加载项目：" + refused,
             "未读取：项目文件 " + refused + " 中有一个标签带有超过 64 个属性。", "无法解析输入的项目文件"})
        EXPECT_TRUE(lines.contains(QString::fromStdString(line))) << line << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains("project", Qt::CaseInsensitive)) << log.toStdString();
}

TEST(WindowLanguage, ChineseWizardShowsNoEnglishOfOurs)
{
    const StartLanguage chinese(kChinese);
    WindowHarness harness;
    // Photos in a folder "images" name the project after the folder above.
    const std::string folder = tempDir() + "/" + kProjectName;
    makeImageProject(folder, kProjectName, {{108.9, 34.2, 500, 5, 5, 10, 120, 3}, {108.91, 34.2, 500, 5, 5, 10, 120, 3},
                                            {108.92, 34.2, 500, 5, 5, 10, 120, 3}});
    std::filesystem::rename(folder + "/img", folder + "/images");
    std::filesystem::remove(folder + "/" + kProjectName + ".orv");
    QStringList photos;
    for (const char* photo : {"/images/0.jpg", "/images/1.jpg", "/images/2.jpg"})
        photos << QString::fromStdString(folder + photo);

    NewWidzard wizard(&harness.window(), photos);
    wizard.show();
    // Through the camera page, which fills its table and fields on entry.
    wizard.next();
    ASSERT_EQ(wizard.currentId(), NewWidzard::CameraPage) << harness.closer().describe().toStdString();
    wizard.next();
    ASSERT_EQ(wizard.currentId(), NewWidzard::OptionsPage) << harness.closer().describe().toStdString();
    EXPECT_EQ(englishLeft(shownTexts(wizard)), "");
    EXPECT_EQ(wizard.page(NewWidzard::ImagePage)->title(), QString::fromUtf8("已添加 3 张图像。"));
}

TEST(WindowLanguage, SwitchAtRunTimeRelabelsTheSidePanelsAndSaysARestartCompletesIt)
{
    WindowHarness harness;
    openSurvey(harness);
    MainWindowData& d = harness.data();
    EXPECT_EQ(d.sideBar->windowTitle(), "Side Bar");

    harness.call("MainWindow SetLanguage " + kChinese.toStdString());
    // The panels follow the event the switch posts.
    EXPECT_TRUE(waitUntil([&] { return d.sideBar->windowTitle() == QString::fromUtf8("侧边栏"); }));
    EXPECT_EQ(englishLeft(shownTexts(harness.window())), "");
    EXPECT_EQ(d.statusLabel->text(), QString::fromUtf8("重新启动后完成语言切换。"));
    EXPECT_TRUE(harness.terminalText().contains(QString::fromUtf8("将在下次启动时更改")))
        << harness.terminalText().toStdString();

    // Switching the tree's labels is no click on its boxes.
    EXPECT_EQ(Tarnel::Config::Instance().GetInt("SLAM.Frames", -1), 2);

    harness.call("MainWindow SetLanguage English");
    EXPECT_TRUE(waitUntil([&] { return d.sideBar->windowTitle() == "Side Bar"; }));
    EXPECT_EQ(d.upperTabs->tabText(0), "Layers");
    EXPECT_EQ(d.layerTree->topLevelItem(0)->text(0), "All");
}

TEST(WindowLanguage, EnglishOptionLabelsAreWordsNotTheKeysTheyEdit)
{
    // No language chosen: the window speaks English.
    WindowHarness harness;
    openSurvey(harness);
    harness.call("MainWindow RunOption");
    harness.call("MainWindow GlobalOption");
    QApplication::processEvents();

    QStringList keys;
    for (const char* title : {"Project Options", "Orvane Options"}) {
        QWidget* window = topLevelTitled(title);
        ASSERT_NE(window, nullptr) << title;
        for (const Shown& shown : shownTexts(*window)) {
            // A key name runs its words together: "nFeature", "MaxOverlap".
            if (shown.where == "label" && shown.text.contains(QRegularExpression("[a-z][A-Z]")))
                keys << shown.text;
        }
    }
    EXPECT_EQ(keys, QStringList()) << keys.join(", ").toStdString();
}

TEST(WindowLanguage, NoDialogTitleEndsInALineFeed)
{
    const StartLanguage chinese(kChinese);
    WindowHarness harness;
    openSurvey(harness);
    // Something to export, so that the export dialogs open.
    harness.data().project->handle(std::make_shared<Tarnel::Map>());
    harness.data().project->handle(std::make_shared<Tarnel::TileManager>());

    // Every dialog is cancelled by the harness's closer, which keeps its title.
    MainWindow& window = harness.window();
    window.slotOpen(QString());
    window.slotExport(QString());
    for (const char* pattern : {"*.ply", "*.png", "*.tif"})
        window.slotExport(pattern);
    for (int mode = 0; mode < 4; ++mode)
        FileChooseWidget("File", nullptr, mode).btnLoad_clicked();
    {
        NewWidzard wizard(&window, {});
        qobject_cast<ProjectNamePage*>(wizard.page(NewWidzard::NamePage))->browseProjectFolderSlot();
        qobject_cast<ImageBrowsePage*>(wizard.page(NewWidzard::ImagePage))->addImageSlot();
    }
    Tarnel::Config store;
    SettingPathWidget(store, "Folder", "Folder", "", nullptr).slotBrowse();
    harness.call("MainWindow About");

    const std::vector<ModalSeen> seen = harness.closer().seenWithoutProgress();
    ASSERT_EQ(seen.size(), 13u) << harness.closer().describe().toStdString();
    for (const ModalSeen& dialog : seen) {
        EXPECT_FALSE(dialog.title.isEmpty()) << dialog.className.toStdString();
        EXPECT_FALSE(dialog.title.endsWith('\n')) << dialog.className.toStdString() << ": \""
                                                   << dialog.title.toStdString() << "\"";
    }
}
