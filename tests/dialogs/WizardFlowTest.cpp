// The wizard from the naming page to Finish: page flow for images and for a
// live source, naming errors, the project file Finish writes.

#include "dialogs/options/OptionWidget.h"
#include "dialogs/settings/NumericWidget.h"
#include "dialogs/settings/SettingBaseWidget.h"
#include "dialogs/wizard/NewWidzard.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "tests/dialogs/DialogTesting.h"
#include "tests/dialogs/WizardTestSupport.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/ModalCloser.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QVariant>

#include <filesystem>
#include <map>

using namespace orvane::test;
namespace fs = std::filesystem;

// Walks NewWidzard through its pages as a user would and checks page ids, message boxes and the
// written project file. Leaving NamePage creates the project folder; photos then lead over
// ImagePage and CameraPage to OptionsPage, a live source over NetworkPage. Option values stay in
// their rows until Finish saves the file, and the variable "ProjectFile" then holds its path. A
// message box blocks the call that opens it, so a ModalCloser has to be in place before the next()
// or Finish click that may raise one.
TEST_F(WizardTest, NamingPageRefusesWhatCannotBeAProjectFolder)
{
    NewWidzard wizard(nullptr, {});
    wizard.show();
    EXPECT_EQ(wizard.windowTitle(), "Create a new project.");
    EXPECT_EQ(wizard.currentId(), NewWidzard::NamePage);
    EXPECT_EQ(wizard.currentPage()->title(), "1. Choose the project type and location.");
    EXPECT_EQ(wizard.field("projectFolder").toString().toStdString(), createFolder);
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled()) << "the name is mandatory";
    EXPECT_FALSE(radio(wizard, "Videos")->isEnabled());

    // A missing parent folder is refused, not created. "a/b" would nest a second folder and ".."
    // would lead out of the chosen one, so both are refused too, and no half-made folder "a" may
    // stay behind, as the last check shows.
    struct Case {
        QString name, folder;
        QString title, text;
    } cases[] = {
        {"site", "", "Create Project Help", "Please set the project name and location!"},
        {"site", QString::fromStdString(caseDir() + "/missing"), "Create Project Warning",
         "Failed to create folder. Please make sure the project folder and projectname are valid."},
        {"a/b", QString::fromStdString(createFolder), "Create Project Warning",
         "Failed to create folder. Please make sure the project folder and projectname are valid."},
        {"..", QString::fromStdString(createFolder), "Create Project Warning",
         "Failed to create folder. Please make sure the project folder and projectname are valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " in " + c.folder.toStdString());
        fillNamePage(wizard, c.name, c.folder);
        EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
        ModalCloser closer;
        wizard.next();
        EXPECT_EQ(wizard.currentId(), NewWidzard::NamePage);
        ASSERT_EQ(closer.seen().size(), 1u) << closer.describe().toStdString();
        EXPECT_EQ(closer.seen()[0].title, c.title);
        EXPECT_EQ(closer.seen()[0].text, c.text);
        EXPECT_EQ(wizard.project->projectName(), "");
    }
    EXPECT_EQ(wizard.currentPage()->title(), "Please enter the project name and location.");
    // nextId looks at whether the fields are filled, not whether the folder can be made: the last
    // case's ".." still leads on, while an empty folder leads back to this page.
    EXPECT_EQ(wizard.currentPage()->nextId(), NewWidzard::ImagePage);
    fillNamePage(wizard, "site", "");
    EXPECT_EQ(wizard.currentPage()->nextId(), NewWidzard::NamePage);
    EXPECT_FALSE(fs::exists(createFolder + "/a"));
}

TEST_F(WizardTest, ObliqueIsResetToOrthoAndAnExistingFolderIsTaken)
{
    // An existing folder with something in it is adopted, and its contents must survive.
    fs::create_directories(createFolder + "/site/old");
    NewWidzard wizard(nullptr, {});
    wizard.show();
    fillNamePage(wizard, "site", QString::fromStdString(createFolder));
    radio(wizard, "Oblique")->setChecked(true);
    // The oblique choice brings a notice, not a refusal: the box closes, Ortho is set, and the
    // same next() goes on to the image page.
    ModalCloser closer;
    wizard.next();
    ASSERT_EQ(closer.seen().size(), 1u) << closer.describe().toStdString();
    EXPECT_EQ(closer.seen()[0].text, "Optimization for oblique sequences is not ready, reset to ortho.");
    EXPECT_TRUE(radio(wizard, "Ortho")->isChecked());
    EXPECT_EQ(wizard.currentId(), NewWidzard::ImagePage);
    EXPECT_EQ(wizard.project->projectFolder(), createFolder + "/site");
    EXPECT_EQ(wizard.project->projectName(), "site");
    EXPECT_TRUE(fs::exists(createFolder + "/site/old"));
}

TEST_F(WizardTest, HelpAsksTheWindow)
{
    NewWidzard wizard(nullptr, {});
    // Sending the signal directly takes the place of a click on Help; the wizard answers with a
    // command, which the recorder keeps as a line.
    emit wizard.helpRequested();
    ASSERT_FALSE(CommandRecorder::instance().lines().empty());
    EXPECT_EQ(CommandRecorder::instance().lines().back(), "MainWindow Help");
}

namespace {

// Loads the file anew, so checks see what was written rather than the wizard's own project. The
// static list keeps the loaded projects alive until the program ends, and since it holds pointers,
// references returned earlier stay valid when it grows.
OrvaneProject& reopened(const std::string& file)
{
    static std::vector<std::unique_ptr<OrvaneProject>> kept;
    kept.push_back(std::make_unique<OrvaneProject>(file));
    return *kept.back();
}

// Searches the whole tree below root and returns the first match. An unknown key gives null, so a
// key passed here must belong to a row that is already built.
SettingBaseWidget* optionRow(QWidget& root, const std::string& key)
{
    for (auto* row : root.findChildren<SettingBaseWidget*>())
        if (row->key() == key)
            return row;
    return nullptr;
}

}  // namespace

TEST_F(WizardTest, AnImageProjectFromStartToFinish)
{
    const std::string folder = caseDir() + "/Survey7/images";
    const std::vector<std::string> images = photos(folder);
    const std::string projectFolder = createFolder + "/Mapping Run";
    const std::string file = projectFolder + "/Mapping Run.orv";

    NewWidzard wizard(nullptr, {});
    // One closer serves the whole run: it picks three photos in the file dialog and presses No on
    // other boxes, which declines the calibration.
    ModalCloser closer([&](QWidget* modal) {
        // The wizard's own modal run is left alone.
        if (modal == &wizard)
            return false;
        if (qobject_cast<QFileDialog*>(modal))
            return chooseFiles(QString::fromStdString(folder), {"photo1.jpg", "photo2.jpg", "photo3.jpg"})(modal);
        return ModalCloser::pressButton("No")(modal);
    });
    // exec() below blocks until the wizard closes, so the steps are queued first and leave their
    // findings in these two variables for the checks after it.
    QString optionTitle;
    std::vector<int> pages;
    // Runs inside the wizard's modal run, as the window runs it.
    QTimer::singleShot(0, &wizard, [&] {
        fillNamePage(wizard, "Mapping Run", QString::fromStdString(createFolder));
        wizard.next();
        pages.push_back(wizard.currentId());
        clickButton(wizard.currentPage(), "Add Image");
        wizard.next();
        pages.push_back(wizard.currentId());
        wizard.next();
        pages.push_back(wizard.currentId());
        optionTitle = wizard.currentPage()->title();
        optionRow(wizard, "SLAM.nFeature")->findChild<QSlider*>()->setValue(2000);
        EXPECT_FALSE(variable(wizard, "ProjectFile") != "<none>") << "nothing is saved before Finish";
        wizard.button(QWizard::FinishButton)->click();
    });
    wizard.exec();

    EXPECT_EQ(pages, (std::vector<int>{NewWidzard::ImagePage, NewWidzard::CameraPage, NewWidzard::OptionsPage}));
    EXPECT_EQ(optionTitle.toStdString(), "You are creating project \"Mapping Run\" at " + projectFolder + ".");
    EXPECT_EQ(wizard.result(), QDialog::Rejected) << "only \"ProjectFile\" tells success";
    EXPECT_EQ(variable(wizard, "ProjectFile"), file);
    EXPECT_TRUE(wizard.project->hasProjectFile());

    std::vector<ModalSeen> boxes;
    for (const ModalSeen& seen : closer.seen())
        if (seen.className == "QMessageBox")
            boxes.push_back(seen);
    ASSERT_EQ(boxes.size(), 1u) << closer.describe().toStdString();
    const ModalSeen& question = boxes.back();
    EXPECT_EQ(question.title, "Calibration needed.");
    EXPECT_EQ(question.text, "No calibration data for camera TestCam_4.5_0x0. Would you like to calibrate it now?");
    EXPECT_EQ(question.buttons, (QStringList{"Yes", "No"}));
    EXPECT_TRUE(CommandRecorder::instance().lines().empty()) << "No asks for no calibration";

    EXPECT_EQ(projectFileValue(file, "ProjectType"), "Images");
    EXPECT_EQ(projectFileValue(file, "ProjectName"), "Mapping Run");
    // A key's dot becomes a slash in the project file, and projectFileValue gives an empty string
    // for an entry that is not there.
    EXPECT_EQ(projectFileValue(file, "SLAM/nFeature"), "2000");
    EXPECT_EQ(projectFileValue(file, "SLAM/MaxOverlap"), "") << "untouched rows write nothing";

    OrvaneProject& project = reopened(file);
    std::vector<SPtr<OrvaneFrame>> frames;
    ASSERT_TRUE(project.frames(frames));
    ASSERT_EQ(frames.size(), 3u);
    // The guess for 64 x 48 photos: a focal length of 0.6 * 64 = 38.4 in both directions, so the
    // width counts for the vertical one too, and the centre at 32, 24.
    const std::vector<double> guess = {64, 48, 0.6 * 64, 0.6 * 64, 32, 24};
    for (const auto& frame : frames)
        EXPECT_EQ(frame->camera(0).parameters(), guess);
}

TEST_F(WizardTest, ALiveSourceFromStartToFinish)
{
    const std::string file = createFolder + "/Live/Live.orv";
    NewWidzard wizard(nullptr, {});
    std::vector<int> pages;
    QTimer::singleShot(0, &wizard, [&] {
        fillNamePage(wizard, "Live", QString::fromStdString(createFolder), "IP TCP/UDP");
        wizard.next();
        pages.push_back(wizard.currentId());
        EXPECT_EQ(wizard.field("ip_address").toString(), "127.0.0.1");
        EXPECT_EQ(wizard.field("ip_port").toString(), "1212");
        // Blanks around both values are cut off before they are stored: " 1300\t" ends up in the
        // project file as "1300".
        wizard.setField("ip_address", "  10.0.0.7 ");
        wizard.setField("ip_port", " 1300\t");
        wizard.next();
        pages.push_back(wizard.currentId());
        wizard.button(QWizard::FinishButton)->click();
    });
    wizard.exec();

    EXPECT_EQ(pages, (std::vector<int>{NewWidzard::NetworkPage, NewWidzard::OptionsPage}));
    EXPECT_EQ(variable(wizard, "ProjectFile"), file);
    EXPECT_EQ(projectFileValue(file, "ProjectType"), "Internet");
    EXPECT_EQ(projectFileValue(file, "Dataset/IP"), "10.0.0.7");
    EXPECT_EQ(projectFileValue(file, "Dataset/Port"), "1300");
}

// An address that is no host name or IP address, or a port outside 1-65535,
// is refused on the page itself (a message, Next disabled) instead of being
// stored and bent into another port when the project opens.
TEST_F(WizardTest, TheSourcePageRefusesWhatIsNoAddressOrPort)
{
    struct Case {
        QString address, port;
        const char* message;  // a piece of what the page says; null when accepted
    } cases[] = {
        {"127.0.0.1", "1212", nullptr},
        {" host.example ", " 80 ", nullptr},
        {"::1", "65535", nullptr},
        {"drone-7.local", "1", nullptr},
        {"127.0.0.1", "70000", "The port must be a number from 1 to 65535."},
        {"127.0.0.1", "-1", "The port must be a number from 1 to 65535."},
        {"127.0.0.1", "abc", "The port must be a number from 1 to 65535."},
        {"127.0.0.1", "0", "The port must be a number from 1 to 65535."},
        {"127.0.0.1", "", "The port must be a number from 1 to 65535."},
        {"not an address", "1212", "\"not an address\" is not a host name or an IP address."},
        {"1.2.3", "1212", "\"1.2.3\" is not a host name or an IP address."},
        {"300.1.2.3", "1212", "\"300.1.2.3\" is not a host name or an IP address."},
        {"-bad.example", "1212", "\"-bad.example\" is not a host name or an IP address."},
        {"", "1212", "Enter the host name or IP address of the stream's sender."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.address + " / " + c.port).toStdString());
        NewWidzard wizard(nullptr, {});
        wizard.show();
        fillNamePage(wizard, "Live", QString::fromStdString(createFolder), "IP TCP/UDP");
        wizard.next();
        wizard.setField("ip_address", c.address);
        wizard.setField("ip_port", c.port);
        // Collects the page's messages: visible labels with text, leaving out captions, which end
        // in a colon. It has to happen before next(), because an accepted page makes currentPage()
        // another one.
        QStringList said;
        for (QLabel* label : wizard.currentPage()->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && !label->text().endsWith(':'))
                said << label->text();
        EXPECT_EQ(wizard.button(QWizard::NextButton)->isEnabled(), c.message == nullptr);
        // QWizard::next() validates the page but does not look at the button, so a refused value
        // has to be stopped here as well as by the disabled button.
        wizard.next();
        if (c.message) {
            EXPECT_EQ(wizard.currentId(), NewWidzard::NetworkPage);
            EXPECT_TRUE(said.join('\n').contains(QString::fromUtf8(c.message))) << said.join('\n').toStdString();
            EXPECT_EQ(variable(wizard, "Dataset.Port"), "<none>");
        } else {
            EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
            EXPECT_EQ(wizard.currentId(), NewWidzard::OptionsPage);
            EXPECT_EQ(variable(wizard, "Dataset.IP"), c.address.trimmed().toStdString());
            EXPECT_EQ(variable(wizard, "Dataset.Port"), c.port.trimmed().toStdString());
            EXPECT_EQ(wizard.project->projectType(), "Internet");
        }
    }
}

TEST_F(WizardTest, TheOptionPageWritesAtFinishAndBackDropsItsValues)
{
    const std::string file = createFolder + "/Live/Live.orv";
    NewWidzard wizard(nullptr, {});
    openLiveOptionPage(wizard);
    optionRow(wizard, "Tessara.CacheMB")->findChild<QSlider*>()->setValue(1500);
    EXPECT_EQ(variable(wizard, "Tessara.CacheMB"), "<none>") << "nothing reaches the project before Finish";
    // Going back drops the page's rows and coming forward builds them anew; exactly one
    // OptionWidget must be there, not the old one beside a new one.
    wizard.back();
    wizard.next();
    auto* page = wizard.currentPage();
    ASSERT_EQ(page->findChildren<OptionWidget*>().size(), 1u);
    EXPECT_EQ(optionRow(*page, "Tessara.CacheMB")->findChild<QSlider*>()->value(), 1000) << "Back dropped it";

    // Finish and Cancel are the wizard's; the options keep only Reset.
    QStringList shown;
    for (auto* button : page->findChildren<QAbstractButton*>())
        if (button->isVisible())
            shown << button->text();
    EXPECT_TRUE(shown.contains("&Reset"));
    EXPECT_FALSE(shown.contains("&Apply"));
    EXPECT_FALSE(shown.contains("&Cancel"));
    // The order counts: a reset after the move to 17 would drop the 17.
    clickButton(page, "Reset");
    optionRow(*page, "Tessara.MaxZoom")->findChild<QSlider*>()->setValue(17);
    EXPECT_EQ(variable(wizard, "Tessara.CacheMB"), "<none>");
    EXPECT_EQ(variable(wizard, "Tessara.MaxZoom"), "<none>");

    wizard.button(QWizard::FinishButton)->click();
    EXPECT_EQ(variable(wizard, "ProjectFile"), file);
    EXPECT_EQ(projectFileValue(file, "Tessara/MaxZoom"), "17");
    // The slider stayed at 1000 after Back; the reset alone marks the default for writing.
    EXPECT_EQ(projectFileValue(file, "Tessara/CacheMB"), "1000") << "the reset's default";
}

// The rows the user leaves alone show what the new project's run then uses.
TEST_F(WizardTest, AnUntouchedOptionPageShowsWhatTheRunUses)
{
    const std::string file = createFolder + "/Live/Live.orv";
    NewWidzard wizard(nullptr, {});
    openLiveOptionPage(wizard);
    // Maps a numeric row's key to its field text up to the first space, so "1000 MB" is kept as
    // 1000 and can be compared with the config text, which has no unit.
    std::map<std::string, std::string> shown;
    for (auto* row : wizard.currentPage()->findChildren<NumericWidget*>())
        shown[row->key()] = row->findChild<QLineEdit*>()->text().section(' ', 0, 0).toStdString();
    ASSERT_EQ(shown.size(), 6u);
    wizard.button(QWizard::FinishButton)->click();
    ASSERT_EQ(variable(wizard, "ProjectFile"), file);

    // Read from a newly opened project, so a default in a row that drifts from the one the run
    // uses fails here by key.
    const Tarnel::Config& run = reopened(file).config();
    for (const auto& [key, text] : shown) {
        ASSERT_TRUE(run.textTable.count(key)) << key;
        EXPECT_EQ(run.textTable.at(key), text) << key;
    }
}

TEST_F(WizardTest, AFailedFinishIsShownAndTheWizardStays)
{
    const std::string file = createFolder + "/Live/Live.orv";
    NewWidzard wizard(nullptr, {});
    openLiveOptionPage(wizard);
    // A folder at the file's path makes the save fail. Its parent exists already because leaving
    // the name page created it.
    fs::create_directory(file);
    {
        ModalCloser closer;
        wizard.button(QWizard::FinishButton)->click();
        const auto boxes = closer.seenWithoutProgress();
        ASSERT_EQ(boxes.size(), 1u) << closer.describe().toStdString();
        EXPECT_EQ(boxes[0].title, "Create Project Warning");
        EXPECT_TRUE(boxes[0].text.startsWith("Failed to save the project file \"" + QString::fromStdString(file)))
            << closer.describe().toStdString();
    }
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_FALSE(wizard.project->hasProjectFile());

    // fs::remove takes a folder only when it is empty, so the failed save must have left nothing
    // in it. The second click then finishes the same wizard with its values intact.
    fs::remove(file);
    wizard.button(QWizard::FinishButton)->click();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(variable(wizard, "ProjectFile"), file);
    EXPECT_EQ(projectFileValue(file, "Dataset/Port"), "1212");
}

TEST_F(WizardTest, CancelLeavesTheFolderAndNoProjectFile)
{
    NewWidzard wizard(nullptr, {});
    wizard.show();
    fillNamePage(wizard, "site", QString::fromStdString(createFolder));
    // This step creates the folder; cancelling afterwards leaves it in place but empty.
    wizard.next();
    wizard.reject();
    EXPECT_TRUE(fs::is_directory(createFolder + "/site"));
    EXPECT_TRUE(fs::is_empty(createFolder + "/site"));
    EXPECT_FALSE(wizard.project->hasProjectFile());
}
