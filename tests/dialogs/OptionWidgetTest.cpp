// The project option window over an opened project: the rows it shows, and
// what Apply, Reset, Cancel and the close button leave in the store and the
// project file.

#include "dialogs/options/OptionWidget.h"
#include "dialogs/settings/NumericWidget.h"
#include "dialogs/settings/TypeWidget.h"
#include "framework/config/Config.h"
#include "project/project/OrvaneProject.h"
#include "tests/dialogs/DialogTesting.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/ModalCloser.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvane::test;

namespace {

// Saves a small project to disk and opens it again, so each case starts from values that went
// through the file. Its one setting of its own, a MaxOverlap of 0.8, differs from the default
// 0.92, which lets the cases tell the project's value from a default. They then edit rows by key,
// press a button, and compare the project's store with the file.
class ProjectOptions : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the case's body from running, so no case meets the null
        // `project`.
        if (!haveProgram("xmllint"))
            GTEST_SKIP() << "xmllint reads the saved files (scripts/install-deps.sh)";
        guiApp();
        std::filesystem::create_directories(tempDir() + "/site");
        OrvaneProject made;
        made.projectName() = "site";
        made.projectFolder() = tempDir() + "/site";
        made.config().Insert("SLAM.MaxOverlap", "0.8");
        // The empty argument saves to the folder and name set above, which gives site/site.orv,
        // the path `file` holds.
        ASSERT_TRUE(made.save(""));
        project = std::make_shared<OrvaneProject>(file);
        ASSERT_TRUE(project->hasProjectFile());
    }

    // at() throws for a name without a text. The cases call it once a window has been made, when
    // defaults such as "20" can be read too. The lock is the store's own, so do not hold it when
    // calling.
    std::string text(const std::string& key)
    {
        std::lock_guard<std::mutex> lock(project->config().dataMutex);
        return project->config().textTable.at(key);
    }

    static SettingBaseWidget* row(QWidget& window, const std::string& key)
    {
        for (auto* row : window.findChildren<SettingBaseWidget*>())
            if (row->key() == key)
                return row;
        // Marks the case failed without ending it, since a function that returns a value cannot
        // use a fatal assertion. Callers that must stop check the pointer.
        ADD_FAILURE() << "no row " << key;
        return nullptr;
    }

    // For number rows only, as a choice row has a combo box in place of the slider; the key must
    // exist.
    static QSlider* slider(QWidget& window, const std::string& key) { return row(window, key)->findChild<QSlider*>(); }
    static QString field(QWidget& window, const std::string& key)
    {
        return row(window, key)->findChild<QLineEdit*>()->text();
    }

    // Must match the folder and project name that SetUp gives to `made`.
    const std::string file = tempDir() + "/site/site.orv";
    SPtr<OrvaneProject> project;
};

}  // namespace

TEST_F(ProjectOptions, TabsRowsAndTheProjectsValues)
{
    OptionWidget window(project, nullptr);
    EXPECT_EQ(window.windowTitle(), "Project Options");
    EXPECT_GE(window.minimumWidth(), 600);
    auto* tabs = window.findChild<QTabWidget*>();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "SLAM");
    EXPECT_EQ(tabs->tabText(1), "Tessara");

    // A number is shown as value, space and unit, so a row without a unit ends in a space: "1000
    // ". Slider ranges are in slider steps, not in the setting's unit: 1 to 300 for the fitting
    // threshold is 0.1 m to 30 m.
    struct Row {
        int tab;
        std::string key;
        QString label;
        int minimum, maximum;  // slider range; 0, 0 for a choice row
        QString shown;         // value field, or the combo's text
    } rows[] = {
        {0, "SLAM.nFeature", "nFeature", 500, 4000, "1000 "},
        {0, "SLAM.MaxOverlap", "MaxOverlap", 50, 100, "0.8 "},
        {0, "SLAM.LostRestart", "LostRestart", 0, 60, "10 s"},
        {1, "Tessara.Coordinate", "Coordinate", 0, 0, "GCJ"},
        {1, "Tessara.WarpMode", "WarpMode", 0, 0, "DLT"},
        {1, "Tessara.Blender", "Blender", 0, 0, "Multiband"},
        {1, "Tessara.MaxZoom", "MaxZoom", 15, 21, "19 "},
        {1, "Tessara.CacheMB", "CacheMB", 200, 4000, "1000 MB"},
        {1, "Tessara.PlaneFittingThreshold", "FittingThreshold", 1, 300, "20 m"},
    };
    // The rows' order on each tab is collected apart, because the loop over the table finds rows
    // by key and would pass in any order.
    std::vector<std::string> order[2];
    for (int tab = 0; tab < 2; ++tab)
        for (auto* made : tabs->widget(tab)->findChildren<SettingBaseWidget*>())
            order[tab].push_back(made->key());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        SettingBaseWidget* made = row(window, r.key);
        ASSERT_TRUE(made);
        // Shows that the row lies directly on the page of its tab.
        EXPECT_EQ(made->parentWidget(), tabs->widget(r.tab));
        EXPECT_EQ(made->findChild<QLabel*>()->text(), r.label);
        if (auto* combo = made->findChild<QComboBox*>()) {
            EXPECT_EQ(combo->currentText(), r.shown);
            continue;
        }
        EXPECT_EQ(slider(window, r.key)->minimum(), r.minimum);
        EXPECT_EQ(slider(window, r.key)->maximum(), r.maximum);
        EXPECT_EQ(field(window, r.key), r.shown);
    }
    EXPECT_EQ(order[0], (std::vector<std::string>{"SLAM.nFeature", "SLAM.MaxOverlap", "SLAM.LostRestart"}));
    EXPECT_EQ(order[1], (std::vector<std::string>{"Tessara.Coordinate", "Tessara.WarpMode", "Tessara.Blender",
                                                  "Tessara.MaxZoom", "Tessara.CacheMB",
                                                  "Tessara.PlaneFittingThreshold"}));
    // One slider step is 0.01 here, so the project's 0.8 stands at 80.
    EXPECT_EQ(slider(window, "SLAM.MaxOverlap")->value(), 80);
}

TEST_F(ProjectOptions, EditsReachTheStoreWithApplyWhichSavesAndCloses)
{
    OptionWidget window(project, nullptr);
    window.show();
    // One step is 0.1 m, so 255 becomes 25.5 m.
    slider(window, "Tessara.PlaneFittingThreshold")->setValue(255);
    EXPECT_EQ(field(window, "Tessara.PlaneFittingThreshold"), "25.5 m");
    row(window, "Tessara.Blender")->findChild<QComboBox*>()->setCurrentText("SeamMultiband");
    EXPECT_EQ(text("Tessara.PlaneFittingThreshold"), "20") << "nothing reaches the store before Apply";
    EXPECT_EQ(text("Tessara.Blender"), "Multiband");

    clickButton(&window, "Apply");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(text("Tessara.PlaneFittingThreshold"), "25.5");
    // Read from the saved file, so this fails if Apply changed the store alone.
    EXPECT_EQ(projectFileValue(file, "Tessara/PlaneFittingThreshold"), "25.5");
    EXPECT_EQ(projectFileValue(file, "Tessara/Blender"), "SeamMultiband");
    // A row nobody touched keeps the project's value and does not fall back to 0.92.
    EXPECT_EQ(projectFileValue(file, "SLAM/MaxOverlap"), "0.8");
}

// What the user sees of a Cancel: the next save of the project writes the
// file it would have written had the window never been opened.
TEST_F(ProjectOptions, CancelAndTheCloseButtonPutBackWhatTheRowsChanged)
{
    const std::string original = readFile(file);
    struct Case {
        const char* name;
        bool reset;
        bool closeButton;
    } cases[] = {
        {"Cancel", false, false},
        {"close button", false, true},
        {"Reset, Cancel", true, false},
        {"Reset, close button", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same file and a newly opened project, so nothing an earlier
        // case left in a store can hide a difference.
        writeFile(file, original);
        project = std::make_shared<OrvaneProject>(file);
        // The comparison needs a file written by this very project: a later save can then differ
        // only by what the window left behind.
        ASSERT_TRUE(project->save(""));
        const std::string saved = readFile(file);
        {
            OptionWidget window(project, nullptr);
            window.show();
            const auto rows = window.findChildren<SettingBaseWidget*>();
            ASSERT_EQ(rows.size(), 9);
            for (SettingBaseWidget* each : rows) {
                if (auto* combo = each->findChild<QComboBox*>()) {
                    // Goes to the next choice and from the last back to the first, so a row with
                    // two or more choices does change.
                    combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
                    continue;
                }
                QSlider* moved = each->findChild<QSlider*>();
                // Goes to the far end, or to the near end if it is there already. nFeature moves
                // from 1000 to 4000, for example.
                moved->setValue(moved->value() == moved->maximum() ? moved->minimum() : moved->maximum());
            }
            if (c.reset)
                clickButton(&window, "Reset");
            if (c.closeButton) {
                // What the window system sends when the title bar's button
                // is pressed.
                QCloseEvent close;
                // Sent to the native window, which exists because show() was called, so it takes
                // the path of a real press. Calling close() on the widget would skip that.
                QCoreApplication::sendEvent(window.windowHandle(), &close);
            } else {
                clickButton(&window, "Cancel");
            }
            EXPECT_FALSE(window.isVisible());
        }
        // The window is gone by now, so this save also covers what its destructor did.
        ASSERT_TRUE(project->save(""));
        EXPECT_EQ(readFile(file), saved);
    }
}

TEST_F(ProjectOptions, ResetMovesTheRowsToTheDefaultsThatApplySaves)
{
    OptionWidget window(project, nullptr);
    window.show();
    clickButton(&window, "Reset");
    EXPECT_TRUE(window.isVisible());
    // Moved from 0.8 to the default. The fitting threshold was at its default before, so it stays
    // at 20.
    EXPECT_EQ(field(window, "SLAM.MaxOverlap"), "0.92 ");
    EXPECT_EQ(field(window, "Tessara.PlaneFittingThreshold"), "20 m");
    clickButton(&window, "Apply");
    EXPECT_EQ(projectFileValue(file, "SLAM/MaxOverlap"), "0.92");
    EXPECT_EQ(projectFileValue(file, "Tessara/PlaneFittingThreshold"), "20");
}

TEST_F(ProjectOptions, ApplyWithoutEditsStillSaves)
{
    // With the file gone, a value read below can only come from this Apply. It is nFeature's
    // default, which the project never set, so project files hold defaults as well.
    std::filesystem::remove(file);
    OptionWidget window(project, nullptr);
    clickButton(&window, "Apply");
    EXPECT_EQ(projectFileValue(file, "SLAM/nFeature"), "1000");
}

TEST_F(ProjectOptions, AnOlderWindowsApplyWritesItsOwnTextBack)
{
    OptionWidget first(project, nullptr);
    // This edit stays in the first window. The second one is built from the store, so it still
    // shows 1000.
    slider(first, "SLAM.nFeature")->setValue(1500);
    OptionWidget second(project, nullptr);
    EXPECT_EQ(field(second, "SLAM.nFeature"), "1000 ") << "another window's edit is not in force before its Apply";
    slider(second, "SLAM.nFeature")->setValue(2500);
    clickButton(&second, "Apply");
    EXPECT_EQ(projectFileValue(file, "SLAM/nFeature"), "2500");
    // The first window still holds its 1500 and does not take up the 2500 saved meanwhile: the
    // last Apply wins.
    clickButton(&first, "Apply");
    EXPECT_EQ(text("SLAM.nFeature"), "1500");
    EXPECT_EQ(projectFileValue(file, "SLAM/nFeature"), "1500");
}

TEST_F(ProjectOptions, AFailedSaveIsShownAndTheWindowStays)
{
    // The file has to go first, as a directory cannot be made under a name in use. The save then
    // fails because its target is a directory.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    OptionWidget window(project, nullptr);
    window.show();
    ModalCloser closer;
    clickButton(&window, "Apply");
    const auto boxes = closer.seenWithoutProgress();
    ASSERT_EQ(boxes.size(), 1u) << closer.describe().toStdString();
    EXPECT_EQ(boxes[0].title, "Project Options");
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(file))) << closer.describe().toStdString();
    // Staying open keeps the edits, so the user can try again.
    EXPECT_TRUE(window.isVisible());
}
