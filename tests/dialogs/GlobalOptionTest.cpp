// The program's option window: its language list, the commands its Apply
// sends and the settings file it writes.

#include "dialogs/options/GLobalOptionWidget.h"
#include "dialogs/settings/SettingBaseWidget.h"
#include "framework/config/Config.h"
#include "tests/dialogs/DialogTesting.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/ModalCloser.h"

#include <QComboBox>
#include <QSlider>

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvane::test;

namespace {

// The option rows' values in a fresh program with this test's translations.
const std::pair<const char*, const char*> kFreshOptions[] = {
    {"MainWindow.Language", "English"},
    {"MainWindow.MapType", "GoogleHybridChina"},
    {"MainWindow.DefaultZoom", "18"},
    {"MainWindow.MapCacheSize", "200"},
};

// Puts every case on the same ground: its own user folder, two translations, a store pointed at
// both, and typed copies at their fresh values. The cases then build the window over that store,
// move its rows, press a button by its text, and compare three results: the store's texts, the
// recorded commands and settings.cfg. scope_ is built before SetUp runs and outlives TearDown, so
// the texts set here are undone too.
class GlobalOptions : public testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        std::filesystem::create_directories(userFolder);
        std::filesystem::create_directories(translations);
        // Empty files are enough, as the language list is made from file names. English comes
        // first in the list, so the cases pick the other language with index 1.
        for (const char* name : {"orvane_English.qm", "orvane_\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87.qm"})
            writeFile(translations + "/" + name, "");
        setStoreText("MainWindow.UserFolder", userFolder);
        setStoreText("MainWindow.TransFolder", translations);
        for (const auto& [name, value] : kFreshOptions)
            resetTypedCopies(name, value);
        // The recorder lives as long as the process, so without this the lines of an earlier case
        // would count in this one.
        recorder().clear();
    }

    static CommandRecorder& recorder() { return CommandRecorder::instance(); }

    // Rows are counted in the order findChildren gives them: 0 language, 1 map type, 2 default
    // zoom, 3 cache size. RowsAndButtons holds that order fixed for the other cases.
    static SettingBaseWidget* row(QWidget& window, int index)
    {
        return window.findChildren<SettingBaseWidget*>().at(index);
    }

    std::string text(const std::string& key)
    {
        std::lock_guard<std::mutex> lock(store.dataMutex);
        const auto found = store.textTable.find(key);
        return found == store.textTable.end() ? "<none>" : found->second;
    }

    // The store as this case found it comes back when the case ends.
    StoreScope scope_;
    Tarnel::Config& store = Tarnel::Config::Instance();
    const std::string userFolder = caseDir() + "/user";
    const std::string translations = caseDir() + "/trans";
    // Built from userFolder, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    const std::string settings = userFolder + "/settings.cfg";
};

}  // namespace

// Runs without the fixture, so it needs a StoreScope of its own before it changes the translation
// folder.
TEST(LanguageList, NamesOfTheTranslationFiles)
{
    guiApp();
    StoreScope scope;
    const std::string folder = caseDir() + "/trans";
    setStoreText("MainWindow.TransFolder", folder);
    // The folder is named in the store but not made yet. The second call below finds the new
    // files, so the list is read from disk at each call.
    EXPECT_TRUE(GLobalOptionWidget::languageList().isEmpty()) << "no folder, no languages";

    // A directory whose name ends in .qm, made together with its parent. It is listed like a file,
    // as "extra".
    std::filesystem::create_directories(folder + "/extra.qm");
    for (const char* name : {"orvane_b.qm", "orvane_A.qm", "notes.txt", "x.y.qm", "orvane_orvane_C.qm", "D.QM"})
        writeFile(folder + "/" + name, "");
    // "orvane_orvane_C.qm" gives "C", as the prefix goes each time it occurs at the front, and
    // "x.y.qm" gives "x", cut at the first dot. "notes.txt" and "D.QM" are left out, so the suffix
    // counts in lower case only. The order is that of the file names; by the shown names "A" would
    // come before "extra".
    EXPECT_EQ(GLobalOptionWidget::languageList(), (QStringList{"extra", "A", "b", "C", "x"}));
}

TEST_F(GlobalOptions, RowsAndButtons)
{
    GLobalOptionWidget window(nullptr);
    EXPECT_EQ(window.windowTitle(), "Orvane Options");
    // Has to stop the case when it fails, because row() indexes the same list.
    ASSERT_EQ(window.findChildren<SettingBaseWidget*>().size(), 4);
    const std::vector<std::string> keys = {"MainWindow.Language", "MainWindow.MapType", "MainWindow.DefaultZoom",
                                           "MainWindow.MapCacheSize"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(row(window, i)->key(), keys[i]);
    auto* languages = row(window, 0)->findChild<QComboBox*>();
    ASSERT_EQ(languages->count(), 2);
    EXPECT_EQ(languages->itemText(0), "English");
    auto* maps = row(window, 1)->findChild<QComboBox*>();
    ASSERT_EQ(maps->count(), 9);
    EXPECT_EQ(maps->itemText(0), "GoogleHybridChina");
    EXPECT_EQ(maps->itemText(8), "BingSatellite");
    auto* zoom = row(window, 2)->findChild<QSlider*>();
    EXPECT_EQ(zoom->minimum(), 1);
    EXPECT_EQ(zoom->maximum(), 18);
    auto* cache = row(window, 3)->findChild<QSlider*>();
    EXPECT_EQ(cache->minimum(), 50);
    EXPECT_EQ(cache->maximum(), 1024);
    // No text is set for the cache size here, so 200 is the default.
    EXPECT_EQ(cache->value(), 200);
}

TEST_F(GlobalOptions, ApplySendsTheStoresValuesAndSavesTheSettings)
{
    // The start-up values the command line sets, which the file must not keep.
    std::string program = caseDir() + "/bin/orvane";
    // One argument and the closing null, as main gets them. The text belongs to `program`, which
    // must outlive the call.
    char* argv[] = {program.data(), nullptr};
    // Keeps what ParseMain prints out of the test's output; the captured text is dropped.
    testing::internal::CaptureStdout();
    store.ParseMain(1, argv);
    testing::internal::GetCapturedStdout();
    setStoreText("MainWindow.MapType", "OpenStreetMap");

    GLobalOptionWidget window(nullptr);
    window.show();
    // The map type in force, though the window offers others.
    auto* maps = row(window, 1)->findChild<QComboBox*>();
    EXPECT_EQ(maps->currentText(), "OpenStreetMap");
    // The nine types offered in RowsAndButtons and the one in force, which is not among them.
    EXPECT_EQ(maps->count(), 10);
    row(window, 3)->findChild<QSlider*>()->setValue(512);
    EXPECT_EQ(text("MainWindow.MapCacheSize"), "<none>") << "written with Apply";
    row(window, 0)->findChild<QComboBox*>()->setCurrentIndex(1);

    clickButton(&window, "Apply");
    EXPECT_EQ(text("MainWindow.MapCacheSize"), "512");
    EXPECT_FALSE(window.isVisible());
    // One command each for language and map type, in this order; the zoom and the cache size send
    // none. The map type is sent although its row was not touched.
    EXPECT_EQ(recorder().lines(),
              (std::vector<std::string>{"MainWindow SetLanguage \xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87",
                                        "Visualizer SetMapType OpenStreetMap"}));
    // Only the rows' keys: the folders the start-up set stay out.
    EXPECT_EQ(readFile(settings), "MainWindow.Language = \xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87\n"
                                  "MainWindow.MapCacheSize = 512\n"
                                  "MainWindow.MapType = OpenStreetMap\n");
}

TEST_F(GlobalOptions, ApplyKeepsTheFilesEntriesAndPinsNoDefaultsOfTheInstallation)
{
    writeFile(settings, "SLAM.PointCloud = 0\nMainWindow.MapType = GaoDeMap\nMainWindow.MapCacheSize = 300\n");
    // Loads the file as a start would, so the rows begin with its values; the 300 expected below
    // was not typed into the window.
    store.ParseFile(settings);
    // What the data folder's configuration and a one-off command line put
    // into the store.
    setStoreText("MainWindow.CalibProgram", caseDir() + "/build/bin/Ombrel");
    setStoreText("MainWindow.CalibFolder", "/media/stick/calib");
    // Now the store says 2 and the file says 0. Apply must leave the file's 0, since no row of
    // this window owns the name.
    setStoreText("SLAM.PointCloud", "2");

    GLobalOptionWidget window(nullptr);
    window.show();
    row(window, 1)->findChild<QComboBox*>()->setCurrentText("GoogleMap");
    clickButton(&window, "Apply");

    EXPECT_EQ(readFile(settings), "MainWindow.MapCacheSize = 300\n"
                                  "MainWindow.MapType = GoogleMap\n"
                                  "SLAM.PointCloud = 0\n");
}

TEST_F(GlobalOptions, CancelLeavesTheStoreAsTheMapAndTheLanguageAre)
{
    setStoreText("MainWindow.MapType", "GaoDeMap");
    {
        // The block destroys the window before the checks, so anything its destructor wrote would
        // be noticed as well.
        GLobalOptionWidget window(nullptr);
        window.show();
        row(window, 1)->findChild<QComboBox*>()->setCurrentText("GoogleMap");
        row(window, 0)->findChild<QComboBox*>()->setCurrentIndex(1);
        // Reset moves the edited rows once more; Cancel has to drop those moves like the user's
        // own.
        clickButton(&window, "Reset");
        clickButton(&window, "Cancel");
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(text("MainWindow.MapType"), "GaoDeMap");
    EXPECT_EQ(text("MainWindow.Language"), "<none>");
    EXPECT_TRUE(recorder().lines().empty());
    EXPECT_FALSE(std::filesystem::exists(settings));

    // The next window shows the map type in force and sends it again.
    GLobalOptionWidget later(nullptr);
    EXPECT_EQ(row(later, 1)->findChild<QComboBox*>()->currentText(), "GaoDeMap");
    clickButton(&later, "Apply");
    ASSERT_EQ(recorder().lines().size(), 2u);
    // English, not the language picked in the cancelled window.
    EXPECT_EQ(recorder().lines()[0], "MainWindow SetLanguage English");
    EXPECT_EQ(recorder().lines()[1], "Visualizer SetMapType GaoDeMap");
    EXPECT_NE(readFile(settings).find("MainWindow.MapType = GaoDeMap\n"), std::string::npos);
}

TEST_F(GlobalOptions, ResetMovesTheRowsToTheDefaultsThatApplyWrites)
{
    // All four texts differ from kFreshOptions, so a row that Reset missed would show in the last
    // loop.
    setStoreText("MainWindow.Language", "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87");
    setStoreText("MainWindow.MapType", "GaoDeMap");
    setStoreText("MainWindow.DefaultZoom", "12");
    setStoreText("MainWindow.MapCacheSize", "700");
    GLobalOptionWidget window(nullptr);
    window.show();
    clickButton(&window, "Reset");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(text("MainWindow.MapType"), "GaoDeMap") << "nothing is written before Apply";
    EXPECT_TRUE(recorder().lines().empty());
    EXPECT_FALSE(std::filesystem::exists(settings));
    clickButton(&window, "Apply");
    for (const auto& [name, value] : kFreshOptions)
        EXPECT_EQ(text(name), value) << name;
}

TEST_F(GlobalOptions, WithoutTranslationsTheLanguageRowStaysEmpty)
{
    // With no such folder the list is empty and the row has nothing to select. Reset and Apply
    // must then keep the stored language instead of writing an empty one over it.
    setStoreText("MainWindow.TransFolder", caseDir() + "/nowhere");
    setStoreText("MainWindow.Language", "English");
    GLobalOptionWidget window(nullptr);
    EXPECT_EQ(row(window, 0)->findChild<QComboBox*>()->count(), 0);
    clickButton(&window, "Reset");
    clickButton(&window, "Apply");
    EXPECT_EQ(text("MainWindow.Language"), "English");
    ASSERT_FALSE(recorder().lines().empty());
    EXPECT_EQ(recorder().lines()[0], "MainWindow SetLanguage English");
}

TEST_F(GlobalOptions, AFailedSaveIsShownAndTheWindowStays)
{
    // A directory in the place of the file makes it impossible to open for writing.
    std::filesystem::create_directory(settings);
    GLobalOptionWidget window(nullptr);
    window.show();
    // Has to exist before the click, as a modal box would otherwise hold up the case until someone
    // answers it.
    ModalCloser closer;
    clickButton(&window, "Apply");
    ASSERT_EQ(closer.seen().size(), 1u) << closer.describe().toStdString();
    EXPECT_TRUE(closer.seen()[0].text.contains(QString::fromStdString(settings))) << closer.describe().toStdString();
    EXPECT_TRUE(window.isVisible());
}
