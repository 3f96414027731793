// The wizard with the files users really have: a project of the same name
// already there, a link planted where the image list would go, files that
// are no photos, a photo cut short, photos without GPS, a calibration for
// another picture size, and a Finish that takes its time.

#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "dialogs/wizard/Calibration.h"
#include "dialogs/wizard/ImageBrowsePage.h"
#include "dialogs/wizard/NewWidzard.h"
#include "framework/config/Config.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "tests/dialogs/DialogTesting.h"
#include "tests/dialogs/WizardTestSupport.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/ModalCloser.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

// Answers every question with `button` and notes which button each box
// had as its default.
struct Answering {
    explicit Answering(const QString& button)
        : closer([this, button](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                defaults << (box->defaultButton() ? box->defaultButton()->text().remove('&') : QString());
            return ModalCloser::pressButton(button)(modal);
        })
    {
    }
    std::vector<ModalSeen> boxes() const { return closer.seenWithoutProgress(); }

    QStringList defaults;
    ModalCloser closer;
};

}  // namespace

// Every road to a project file asks before it replaces one, No by default;
// No keeps the existing project, Yes is asked only once.
TEST_F(WizardTest, AnExistingProjectIsReplacedOnlyWhenTheUserSaysSo)
{
    const std::string file = createFolder + "/Live/Live.orv";
    fs::create_directories(createFolder + "/Live");
    writeFile(file, "the first project");
    const QString question = QString::fromStdString("A project file \"" + file + "\" exists already. Replace it?");

    NewWidzard wizard(nullptr, {});
    wizard.show();
    fillNamePage(wizard, "Live", QString::fromStdString(createFolder), "IP TCP/UDP");
    {
        Answering no("No");
        wizard.next();
        ASSERT_EQ(no.boxes().size(), 1u) << no.closer.describe().toStdString();
        EXPECT_TRUE(no.boxes()[0].text.startsWith(question)) << no.closer.describe().toStdString();
        EXPECT_EQ(no.boxes()[0].buttons, (QStringList{"Yes", "No"}));
        EXPECT_EQ(no.defaults, QStringList{"No"});
        EXPECT_EQ(wizard.currentId(), NewWidzard::NamePage);
        EXPECT_EQ(readFile(file), "the first project");
    }
    Answering yes("Yes");
    wizard.next();
    EXPECT_EQ(wizard.currentId(), NewWidzard::NetworkPage);
    wizard.next();
    wizard.button(QWizard::FinishButton)->click();
    EXPECT_EQ(yes.boxes().size(), 1u) << "asked once: " << yes.closer.describe().toStdString();
    EXPECT_EQ(variable(wizard, "ProjectFile"), file);
    EXPECT_EQ(projectFileValue(file, "ProjectType"), "Internet");
}

TEST_F(WizardTest, DroppedImagesAskBeforeTheyReplaceTheProjectOfTheirFolder)
{
    const std::string site = caseDir() + "/Survey7";
    const std::vector<std::string> images = photos(site + "/images", "TestCam", 3);
    writeFile(site + "/Survey7.orv", "the first project");
    NewWidzard wizard(nullptr, qpaths(images));
    wizard.show();
    {
        Answering no("No");
        wizard.next();
        ASSERT_EQ(no.boxes().size(), 1u) << no.closer.describe().toStdString();
        EXPECT_TRUE(no.boxes()[0].text.contains(QString::fromStdString(site + "/Survey7.orv")));
        EXPECT_EQ(no.defaults, QStringList{"No"});
        EXPECT_EQ(wizard.currentId(), NewWidzard::ImagePage);
    }
    Answering yes("Yes");
    wizard.next();
    EXPECT_EQ(wizard.currentId(), NewWidzard::CameraPage);
    EXPECT_EQ(readFile(site + "/Survey7.orv"), "the first project") << "nothing is written before Finish";
}

// The image list goes to a private file of its own: a link planted under
// the name it used to have never leads the list onto another file.
TEST_F(WizardTest, TheImageListFollowsNoPlantedLink)
{
    const std::vector<std::string> images = photos(caseDir() + "/flight");
    const std::string victim = caseDir() + "/victim.txt";
    writeFile(victim, "kept");
    ASSERT_EQ(::symlink(victim.c_str(), (tempDir() + "/flight.imgs").c_str()), 0);

    NewWidzard wizard(nullptr, qpaths(images));
    EXPECT_EQ(projectFrames(wizard).size(), 3u);
    EXPECT_EQ(readFile(victim), "kept");
    EXPECT_TRUE(fs::is_symlink(tempDir() + "/flight.imgs"));
    for (const auto& entry : fs::directory_iterator(tempDir()))
        EXPECT_FALSE(entry.path().extension() == ".imgs" && !entry.is_symlink())
            << entry.path() << " is left behind";
}

// Files that are no photos are named and left out; with none left, nothing
// is loaded.
TEST_F(WizardTest, FilesThatAreNoPhotosAreNamedAndLeftOut)
{
    const std::string folder = caseDir() + "/flight";
    std::vector<std::string> files = photos(folder);
    writeFile(folder + "/notes.txt", "a flight log, not a photo\n");
    writeFile(folder + "/noise.jpg", std::string("\xff\xd8\x13\x37 random bytes", 18));
    // A photo cut off before its picture data: its tags read, its picture
    // does not.
    const std::string whole = readFile(files[0]);
    writeFile(folder + "/cut.jpg", whole.substr(0, whole.rfind("\xff\xda")));
    files.insert(files.begin() + 1, folder + "/notes.txt");
    files.push_back(folder + "/noise.jpg");
    files.push_back(folder + "/cut.jpg");

    NewWidzard wizard(nullptr, {});
    auto& page = *static_cast<ImageBrowsePage*>(wizard.page(NewWidzard::ImagePage));
    {
        ModalCloser closer;
        ASSERT_TRUE(page.loadImages(qpaths(files)));
        const auto boxes = closer.seenWithoutProgress();
        ASSERT_EQ(boxes.size(), 1u) << closer.describe().toStdString();
        EXPECT_EQ(boxes[0].text,
                  "These files are not photos that can be read and are left out: notes.txt, noise.jpg, cut.jpg");
    }
    const auto frames = projectFrames(wizard);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1]->_imagePath, files[2]);
    EXPECT_EQ(page.findChild<OrvaneFrameListWidget*>()->count(), 3);

    NewWidzard other(nullptr, {});
    auto& otherPage = *static_cast<ImageBrowsePage*>(other.page(NewWidzard::ImagePage));
    ModalCloser closer;
    EXPECT_FALSE(otherPage.loadImages(qpaths({folder + "/notes.txt", folder + "/noise.jpg", folder + "/notes.txt"})));
    const auto boxes = closer.seenWithoutProgress();
    ASSERT_EQ(boxes.size(), 1u) << closer.describe().toStdString();
    EXPECT_EQ(boxes[0].text, "None of the chosen files is a photo that can be read: notes.txt, noise.jpg, notes.txt");
    EXPECT_FALSE(other.project->dataset());
}

// A first photo that no longer decodes when the camera page is entered (it
// was removed meanwhile): the camera comes from the first photo that
// decodes, and a box names the one that does not.
TEST_F(WizardTest, TheCameraComesFromTheFirstPhotoThatDecodes)
{
    const std::vector<std::string> images = photos(caseDir() + "/flight");
    NewWidzard wizard(nullptr, qpaths(images));
    wizard.show();
    fs::remove(images[0]);
    Answering no("No");
    wizard.next();
    EXPECT_EQ(fieldTexts(*wizard.currentPage()),
              (QStringList{"64", "48", "38.4", "38.4", "32", "24", "0", "0", "0", "0", "0"}));
    bool named = false;
    for (const ModalSeen& box : no.boxes())
        named |= box.text == "The pictures of photo1.jpg can not be decoded; the picture size is taken from photo2.jpg.";
    EXPECT_TRUE(named) << no.closer.describe().toStdString();
    wizard.next();
    EXPECT_EQ(wizard.currentId(), NewWidzard::OptionsPage);
}

TEST_F(WizardTest, PhotosWithoutAPositionAreToldOnce)
{
    const std::string folder = caseDir() + "/flight";
    std::vector<std::string> images = photos(folder, "TestCam", 2);
    fs::create_directories(folder + "/plain");
    for (const std::string& path :
         makePhotos(folder + "/plain", {"a.jpg", "b.jpg"}, 64, 48, "-Make=DJI -Model=TestCam -FocalLength=4.5"))
        images.push_back(path);
    ModalCloser closer;
    NewWidzard wizard(nullptr, qpaths(images));
    const auto boxes = closer.seenWithoutProgress();
    ASSERT_EQ(boxes.size(), 1u) << closer.describe().toStdString();
    EXPECT_EQ(boxes[0].text, "Photos without a GPS position, which the map can not place (2 of 4): a.jpg, b.jpg");
    EXPECT_EQ(projectFrames(wizard).size(), 4u) << "they stay in the project";
}

// The calibration program is told the photos' picture size, and a
// calibration made for another size is pointed out.
TEST_F(WizardTest, ACalibrationForAnotherPictureSizeIsPointedOut)
{
    const std::vector<std::string> images = photos(caseDir() + "/flight");
    writeFile(calibFolder + "/TestCam_4.5_0x0.cam", "TestCam_4.5_0x0.Paraments = [4000 3000 3200 3200 2000 1500]\n");
    NewWidzard wizard(nullptr, qpaths(images));
    wizard.show();
    ModalCloser closer;
    wizard.next();
    const auto boxes = closer.seenWithoutProgress();
    ASSERT_EQ(boxes.size(), 1u) << closer.describe().toStdString();
    EXPECT_EQ(boxes[0].text.toStdString(),
              "The calibration of camera TestCam_4.5_0x0 is for pictures of 4000 x 3000 pixels, but the photos "
              "have 64 x 48. Please check the camera parameters, or calibrate the camera for these photos.");
}

// Finish writes a thumbnail per photo, seconds for a large survey: the
// event loop keeps running under a progress dialog while it saves.
TEST_F(WizardTest, FinishSavesUnderAProgressDialogWhileTheWindowsPaint)
{
    const std::vector<std::string> images = photos(caseDir() + "/flight");
    NewWidzard wizard(nullptr, qpaths(images));
    wizard.show();
    Answering no("No");
    wizard.next();
    wizard.next();
    ASSERT_EQ(wizard.currentId(), NewWidzard::OptionsPage);

    int served = 0;
    QString shown;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++served;
        if (auto* progress = wizard.findChild<QProgressDialog*>())
            shown = progress->labelText();
    });
    tick.start(0);
    const int before = served;
    wizard.button(QWizard::FinishButton)->click();
    EXPECT_GT(served, before) << "events were served during the save";
    EXPECT_EQ(shown, "Saving the project ...");
    EXPECT_EQ(variable(wizard, "ProjectFile"), createFolder + "/flight/flight.orv");
}

// The wizard reads and writes calibrations only in the program's own
// folder: never in the working folder, nor in "/calib" of a program
// without a data folder.
TEST_F(WizardTest, CalibrationsComeOnlyFromTheProgramsFolder)
{
    const std::string work = caseDir() + "/work";
    fs::create_directories(work + "/calib");
    writeFile(work + "/calib/Stranger.cam", "Stranger.Paraments = [4 2 3 3 2 1]\n");
    writeFile(work + "/Stranger.cam", "Stranger.Paraments = [4 2 3 3 2 1]\n");
    const std::string calib = work + "/calib";
    const fs::path before = fs::current_path();
    fs::current_path(work);
    const struct {
        const char* calibFolder;  // null: not set
        const char* dataFolder;
        std::string folder;
    } cases[] = {
        {nullptr, nullptr, ""},
        {"calib", nullptr, ""},
        {nullptr, "", ""},
        {calib.c_str(), nullptr, calib},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.calibFolder ? c.calibFolder : "-") + " / " + (c.dataFolder ? c.dataFolder : "-"));
        Tarnel::Config& global = Tarnel::Config::Instance();
        global.Erase("MainWindow.CalibFolder");
        global.Erase("MainWindow.DataFolder");
        if (c.calibFolder)
            setStoreText("MainWindow.CalibFolder", c.calibFolder);
        if (c.dataFolder)
            setStoreText("MainWindow.DataFolder", c.dataFolder);
        EXPECT_EQ(calibrationFolder(), c.folder);
        std::map<std::string, Tarnel::Camera> cameras;
        readCalibrationFiles(calibrationFolder(), cameras);
        EXPECT_EQ(cameras.count("Stranger"), c.folder.empty() ? 0u : 1u);
    }
    fs::current_path(before);
}
