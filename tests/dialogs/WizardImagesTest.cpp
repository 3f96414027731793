// The wizard's image and camera pages: naming a project after dropped
// images, the list and the dataset staying one, the calibration question and
// request, calibration files, several cameras, the frame table.

#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "dialogs/wizard/ImageBrowsePage.h"
#include "dialogs/wizard/NewWidzard.h"
#include "framework/config/Config.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "tests/dialogs/DialogTesting.h"
#include "tests/dialogs/WizardTestSupport.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/ModalCloser.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QVariant>

#include <filesystem>
#include <functional>

using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

// Takes photos from the image page to the camera page of NewWidzard and checks that list, dataset
// and frames agree and which camera the frames get. A wizard built with paths starts on ImagePage.
// For photos of one camera, entering CameraPage uses their tags or a file in the calibration
// folder; failing both, it shows a guess and asks whether to calibrate. Yes sends a command that
// CommandRecorder hands to its calibrator. Leaving CameraPage turns the fields into one camera for
// the frames. Calibration files, calibrator and ModalCloser must be ready before next().
ImageBrowsePage& imagePage(NewWidzard& wizard)
{
    return *static_cast<ImageBrowsePage*>(wizard.page(NewWidzard::ImagePage));
}

// Row i of this list and element i of projectFrames stand for the same photo, which the tests rely
// on when they select or delete rows.
OrvaneFrameListWidget& frameList(NewWidzard& wizard)
{
    return *imagePage(wizard).findChild<OrvaneFrameListWidget*>();
}

// Fills the page's own line edits in the order they were added; those nested in other widgets are
// left out so that they cannot shift the positions. Fewer texts than fields leave the rest as they
// are, more would run past the list.
void setFields(QWizardPage& page, const QStringList& texts)
{
    const auto fields = page.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < texts.size(); ++i)
        fields[i]->setText(texts[i]);
}

}  // namespace

TEST_F(WizardTest, DroppedImagesNameTheProjectAfterTheirFolder)
{
    // A folder named images passes the naming on to its parent, and the project goes into that
    // parent: Survey7/images gives Survey7 in Survey7. The other folder gives its own name, and
    // the project goes below the create folder, away from the photos.
    struct Case {
        std::string imageFolder;
        std::string name, folder;
    } cases[] = {
        {caseDir() + "/Survey7/images", "Survey7", caseDir() + "/Survey7"},
        {caseDir() + "/Flight2", "Flight2", createFolder + "/Flight2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageFolder);
        const std::vector<std::string> images = photos(c.imageFolder, "TestCam", 4);
        NewWidzard wizard(nullptr, qpaths(images));
        wizard.show();
        EXPECT_EQ(wizard.currentId(), NewWidzard::ImagePage);
        EXPECT_FALSE(wizard.button(QWizard::BackButton)->isVisible());
        EXPECT_EQ(wizard.project->projectName(), c.name);
        EXPECT_EQ(wizard.project->projectFolder(), c.folder);
        EXPECT_EQ(frameList(wizard).count(), 4);
        const auto frames = projectFrames(wizard);
        ASSERT_EQ(frames.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(frames[i]->_imagePath, images[i]);
    }
}

TEST_F(WizardTest, TheDatasetHoldsExactlyTheListedFrames)
{
    const std::string folder = caseDir() + "/flight";
    const std::vector<std::string> first = photos(folder, "TestCam", 3);
    fs::create_directories(folder + "/more");
    // Starts with the three first paths and drops them again below, which leaves extra0 to extra3.
    // These are copies of one photo, so frames can be told apart by path alone.
    std::vector<std::string> second = first;
    for (int i = 0; i < 4; ++i) {
        second.push_back(folder + "/more/extra" + std::to_string(i) + ".jpg");
        fs::copy_file(first[0], second.back());
    }
    second.erase(second.begin(), second.begin() + 3);

    NewWidzard wizard(nullptr, {});
    wizard.show();
    fillNamePage(wizard, "site", QString::fromStdString(createFolder));
    wizard.next();
    ImageBrowsePage& page = imagePage(wizard);
    ASSERT_TRUE(page.loadImages(qpaths(first)));
    ASSERT_TRUE(page.loadImages(qpaths(second)));
    EXPECT_EQ(frameList(wizard).count(), 4) << "a new load replaces the list";
    ASSERT_EQ(projectFrames(wizard).size(), 4u);
    EXPECT_EQ(projectFrames(wizard)[0]->_imagePath, second[0]);
    // Page and project have to share one dataset; otherwise later loads and deletions would change
    // frames that the project does not save.
    EXPECT_EQ(page.dataset, wizard.project->dataset());
    EXPECT_EQ(wizard.project->projectName(), "site") << "a named project keeps its name";

    // Two neighbouring rows are deleted together: once row 1 is gone, old row 2 has moved up to 1,
    // so removal by a stale index would take the wrong frame. extra0 and extra3 remain.
    frameList(wizard).item(1)->setSelected(true);
    frameList(wizard).item(2)->setSelected(true);
    clickButton(&page, "Delete Image");
    ASSERT_EQ(frameList(wizard).count(), 2);
    const auto left = projectFrames(wizard);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->_imagePath, second[0]);
    EXPECT_EQ(left[1]->_imagePath, second[3]);

    {
        ModalCloser closer;
        wizard.next();
        EXPECT_EQ(wizard.currentId(), NewWidzard::ImagePage);
        ASSERT_EQ(closer.seen().size(), 1u) << closer.describe().toStdString();
        EXPECT_EQ(closer.seen()[0].title, "New Project Help");
        EXPECT_EQ(closer.seen()[0].text, "At least add 3 images!");
        EXPECT_EQ(page.title(), "At least add 3 images.");
    }
    // The minimum of 3 applies to the choice itself, since a load replaces the list: the 2 listed
    // plus 1 chosen are still refused.
    for (const QStringList& tooFew : {QStringList{"photo3.jpg"}, QStringList{"photo1.jpg", "photo2.jpg"}}) {
        ModalCloser chosen(chooseFiles(QString::fromStdString(folder), tooFew));
        clickButton(&page, "Add Image");
        EXPECT_EQ(frameList(wizard).count(), 2) << "too few to load, and the list stays";
        const auto boxes = chosen.seenWithoutProgress();
        ASSERT_EQ(boxes.size(), 2u) << "the file dialog, then a box: " << chosen.describe().toStdString();
        EXPECT_EQ(boxes[1].title, "Add Images");
        EXPECT_TRUE(boxes[1].text.startsWith(
            QString("A project needs at least 3 photos, and %1 were chosen.").arg(tooFew.size())))
            << chosen.describe().toStdString();
    }
    {
        ModalCloser threeFiles(chooseFiles(QString::fromStdString(folder), {"photo1.jpg", "photo2.jpg", "photo3.jpg"}));
        clickButton(&page, "Add Image");
        EXPECT_EQ(frameList(wizard).count(), 3);
        EXPECT_EQ(projectFrames(wizard).size(), 3u);
        EXPECT_EQ(page.title(), "3 images added.") << "enough now: the heading no longer asks for more";
    }
    ModalCloser no(ModalCloser::pressButton("No"));
    wizard.next();
    EXPECT_EQ(wizard.currentId(), NewWidzard::CameraPage);
    EXPECT_EQ(wizard.project->projectType(), "Images");
}

TEST_F(WizardTest, TheCalibrationMadeOnRequestIsUsedAtOnceAndSavedIntoTheProject)
{
    // A camera name from the tags that would leave the calibration folder,
    // and a folder whose name needs quoting.
    const std::vector<std::string> images = photos(caseDir() + "/flight", "../Cam X");
    const std::string folder = caseDir() + "/calib \"one\"";
    fs::create_directories(folder);
    setStoreText("MainWindow.CalibFolder", folder);

    // The window splits the parameters as QProcess does and runs the
    // calibration program, here the stand-in built beside the program.
    QStringList arguments;
    // execute() waits for the program to end, so the file is on disk when the command returns and
    // the camera page can read it at once. The folder's space and quotes have to survive the
    // splitting as one argument.
    CommandRecorder::instance().calibrator = [&](const std::string& parameters) {
        arguments = QProcess::splitCommand(QString::fromLocal8Bit(parameters.c_str()));
        EXPECT_EQ(QProcess::execute(ORVANE_BIN_DIR "/Ombrel", arguments), 0);
    };
    NewWidzard wizard(nullptr, qpaths(images));
    wizard.show();
    {
        ModalCloser yes(ModalCloser::pressButton("Yes"));
        testing::internal::CaptureStderr();
        wizard.next();
        const std::string standardError = testing::internal::GetCapturedStderr();
        // The message keeps the slash of the camera name, while the file name replaces the first
        // dot and the slash by underscores: "../Cam_X" becomes "_._Cam_X" and stays inside the
        // folder.
        EXPECT_NE(standardError.find("No calibration data for camera ../Cam_X_4.5_0x0, please calibrate it first!\n"),
                  std::string::npos)
            << standardError;
        ASSERT_EQ(yes.seenWithoutProgress().size(), 1u) << "the question alone: " << yes.describe().toStdString();
    }
    EXPECT_EQ(arguments, (QStringList{QString::fromStdString("Folder2SaveHint=" + folder),
                                      "FileName2Save=_._Cam_X_4.5_0x0.cam", "ImageWidth=64", "ImageHeight=48"}));
    EXPECT_TRUE(fs::exists(folder + "/_._Cam_X_4.5_0x0.cam"));
    // What the stand-in program writes: a pinhole camera for the photos'
    // 64 x 48 pixels with a focal length of 0.8 widths, shown in place of
    // the guess of 0.6 widths.
    auto& page = *wizard.currentPage();
    EXPECT_EQ(fieldTexts(page), (QStringList{"64", "48", "51.2", "51.2", "32", "24", "0", "0", "0", "0", "0"}));
    EXPECT_TRUE(page.findChild<QCheckBox*>()->isChecked());
    EXPECT_TRUE(page.findChild<QComboBox*>()->isVisible());
    EXPECT_EQ(page.findChild<QComboBox*>()->currentText(), "_._Cam_X_4.5_0x0");

    wizard.next();
    ASSERT_EQ(wizard.currentId(), NewWidzard::OptionsPage);
    {
        ModalCloser finishing;
        wizard.button(QWizard::FinishButton)->click();
        EXPECT_TRUE(finishing.seenWithoutProgress().empty()) << finishing.describe().toStdString();
    }
    const std::string file = variable(wizard, "ProjectFile");
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    // Opened from disk to prove that the calibration travelled with the project. The five zeros
    // shown on the page are gone here: without them the camera comes back as six numbers.
    OrvaneProject saved(file);
    std::vector<SPtr<OrvaneFrame>> frames;
    ASSERT_TRUE(saved.frames(frames));
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& frame : frames) {
        EXPECT_EQ(frame->_cameraName, "_._Cam_X_4.5_0x0");
        EXPECT_EQ(frame->camera(0).parameters(), (std::vector<double>{64, 48, 51.2, 51.2, 32, 24}));
    }
}

TEST_F(WizardTest, ACalibrationProgramThatWritesNothingIsToldAndTheGuessStays)
{
    const std::vector<std::string> images = photos(caseDir() + "/flight");
    // Seven numbers are neither the six of a plain camera nor the eleven of a full one, so this
    // file counts as none, just as a missing file does.
    struct Case {
        const char* what;
        std::function<void()> calibrator;
    } cases[] = {
        {"exits without a file", [] {}},
        {"writes a list of 7 numbers",
         [&] { writeFile(calibFolder + "/TestCam_4.5_0x0.cam", "TestCam_4.5_0x0.Paraments = [64 48 50 50 32 24 1]\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(calibFolder + "/TestCam_4.5_0x0.cam");
        CommandRecorder::instance().calibrator = [&](const std::string&) { c.calibrator(); };
        NewWidzard wizard(nullptr, qpaths(images));
        wizard.show();
        ModalCloser yes(ModalCloser::pressButton("Yes"));
        wizard.next();
        const auto boxes = yes.seenWithoutProgress();
        ASSERT_EQ(boxes.size(), 2u) << yes.describe().toStdString();
        EXPECT_EQ(boxes[0].title, "Calibration needed.");
        EXPECT_EQ(boxes[1].title, "Camera");
        EXPECT_TRUE(boxes[1].text.startsWith("The calibration program wrote no calibration of camera "
                                             "TestCam_4.5_0x0 (no valid file TestCam_4.5_0x0.cam in " +
                                             QString::fromStdString(calibFolder) + ")"))
            << yes.describe().toStdString();
        auto& page = *wizard.currentPage();
        // The guess of 0.6 * 64 = 38.4 stays in the fields, and the wizard still goes on with it.
        EXPECT_EQ(fieldTexts(page), (QStringList{"64", "48", "38.4", "38.4", "32", "24", "0", "0", "0", "0", "0"}));
        EXPECT_FALSE(page.findChild<QCheckBox*>()->isChecked());
        wizard.next();
        EXPECT_EQ(wizard.currentId(), NewWidzard::OptionsPage);
    }
}

TEST_F(WizardTest, AnElevenNumberCalibrationFileGivesEveryFrameItsCamera)
{
    const std::vector<std::string> images = photos(caseDir() + "/flight");
    // The focal lengths 50 and 51 differ, as do the last five numbers, so a swap or a lost
    // position on the way to the fields or frames would show.
    writeFile(calibFolder + "/TestCam_4.5_0x0.cam",
              "TestCam_4.5_0x0.Paraments = [64 48 50 51 32 24 0.1 0.01 0.001 0.002 0.0001]\n");
    NewWidzard wizard(nullptr, qpaths(images));
    wizard.show();
    ModalCloser closer;
    wizard.next();
    EXPECT_TRUE(closer.seen().empty()) << closer.describe().toStdString();
    auto& page = *wizard.currentPage();
    EXPECT_TRUE(page.findChild<QCheckBox*>()->isChecked());
    auto* cameras = page.findChild<QComboBox*>();
    EXPECT_TRUE(cameras->isVisible());
    EXPECT_EQ(cameras->currentText(), "TestCam_4.5_0x0");
    EXPECT_EQ(fieldTexts(page),
              (QStringList{"64", "48", "50", "51", "32", "24", "0.1", "0.01", "0.001", "0.002", "0.0001"}));
    const auto fields = page.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    // The first, a middle and the last field stand for the rest: values from a calibration are
    // shown but cannot be edited.
    EXPECT_FALSE(fields[0]->isEnabled());
    EXPECT_FALSE(fields[2]->isEnabled());
    EXPECT_FALSE(fields[10]->isEnabled());

    wizard.next();
    EXPECT_EQ(wizard.currentId(), NewWidzard::OptionsPage);
    for (const auto& frame : projectFrames(wizard))
        EXPECT_EQ(frame->camera(0).parameters(),
                  (std::vector<double>{64, 48, 50, 51, 32, 24, 0.1, 0.01, 0.001, 0.002, 0.0001}));
}

TEST_F(WizardTest, CalibrationFilesOfTheWrongLengthAreIgnored)
{
    const std::vector<std::string> images = photos(caseDir() + "/flight");
    // Seven numbers fit no camera, so the question comes as if the file were missing. The second
    // file has six, which a photo's own tag may hold, yet its camera is not offered in the box
    // either.
    writeFile(calibFolder + "/TestCam_4.5_0x0.cam", "TestCam_4.5_0x0.Paraments = [64 48 50 50 32 24 0.1]\n");
    writeFile(calibFolder + "/Other.CAM", "Other.Paraments = [64 48 50 50 32 24]\n");
    NewWidzard wizard(nullptr, qpaths(images));
    wizard.show();
    ModalCloser no(ModalCloser::pressButton("No"));
    wizard.next();
    ASSERT_EQ(no.seen().size(), 1u) << no.describe().toStdString();
    EXPECT_EQ(no.seen()[0].title, "Calibration needed.");
    auto* cameras = wizard.currentPage()->findChild<QComboBox*>();
    ASSERT_EQ(cameras->count(), 1);
    EXPECT_EQ(cameras->itemText(0), "TestCam_4.5_0x0");
}

TEST_F(WizardTest, ImagesOfTwoCamerasAreRefusedUntilOneIsLeft)
{
    const std::string folder = caseDir() + "/flight";
    // photos numbers its files from photo1 in whatever folder it gets, so the second camera's
    // photo needs a folder of its own or it would overwrite the first.
    std::vector<std::string> images = photos(folder, "CamA", 3);
    fs::create_directories(folder + "/b");
    for (const std::string& path : photos(folder + "/b", "CamB", 1))
        images.push_back(path);

    NewWidzard wizard(nullptr, qpaths(images));
    wizard.show();
    {
        ModalCloser closer;
        testing::internal::CaptureStderr();
        wizard.next();
        const std::string standardError = testing::internal::GetCapturedStderr();
        EXPECT_NE(standardError.find("Orvane:3 Camera number are not one!\n"), std::string::npos) << standardError;
        ASSERT_EQ(closer.seen().size(), 1u) << closer.describe().toStdString();
        EXPECT_EQ(closer.seen()[0].title, "Several cameras");
        EXPECT_TRUE(closer.seen()[0].text.contains("CamA_4.5_0x0, CamB_4.5_0x0")) << closer.describe().toStdString();
    }
    EXPECT_EQ(wizard.currentId(), NewWidzard::CameraPage);
    {
        ModalCloser closer;
        // Six numbers that would pass for photos of one camera; they are refused because they
        // cannot be right for two.
        setFields(*wizard.currentPage(), {"64", "48", "40", "40", "32", "24"});
        wizard.next();
        EXPECT_EQ(wizard.currentId(), NewWidzard::CameraPage) << "one camera for the images of two";
        EXPECT_EQ(closer.seen().size(), 1u);
    }

    wizard.back();
    // Row 3 is the CamB photo, appended last. Without it three photos of one camera remain, just
    // the minimum, and the usual calibration question returns.
    frameList(wizard).item(3)->setSelected(true);
    clickButton(wizard.currentPage(), "Delete Image");
    ModalCloser no(ModalCloser::pressButton("No"));
    wizard.next();
    ASSERT_EQ(no.seen().size(), 1u) << no.describe().toStdString();
    EXPECT_EQ(no.seen()[0].title, "Calibration needed.");
    wizard.next();
    EXPECT_EQ(wizard.currentId(), NewWidzard::OptionsPage);
}

TEST_F(WizardTest, ACalibrationFromTheImagesIsShownAndKept)
{
    // The calibration sits in a tag of the photos and makes both a file and the question
    // unnecessary. Its six numbers are shown with five zeros behind them, but the frames keep six.
    const std::vector<std::string> images =
        photos(caseDir() + "/flight", "TestCam", 3, "CameraParameters=\"[64 48 50 50 32 24]\"");
    NewWidzard wizard(nullptr, qpaths(images));
    wizard.show();
    ModalCloser closer;
    wizard.next();
    EXPECT_TRUE(closer.seen().empty()) << closer.describe().toStdString();
    EXPECT_EQ(fieldTexts(*wizard.currentPage()),
              (QStringList{"64", "48", "50", "50", "32", "24", "0", "0", "0", "0", "0"}));
    wizard.next();
    for (const auto& frame : projectFrames(wizard))
        EXPECT_EQ(frame->camera(0).parameters(), (std::vector<double>{64, 48, 50, 50, 32, 24}));
}

TEST_F(WizardTest, TheFieldsMakeOneCameraForEveryFrame)
{
    // The last five fields decide the length: when they are practically zero the camera keeps six
    // numbers. 1e-7 counts as zero, while -2e-6 is kept and gives eleven, so the size matters and
    // not the sign. A focal length of 0 makes no camera.
    struct Case {
        QStringList fields;
        std::vector<double> parameters;  // empty: no valid camera, Next stays
    } cases[] = {
        {{"64", "48", "40", "41", "32", "24", "0", "0", "0", "0", "0"}, {64, 48, 40, 41, 32, 24}},
        {{"64", "48", "40", "41", "32", "24", "0", "0", "0", "0", "1e-7"}, {64, 48, 40, 41, 32, 24}},
        {{"64", "48", "40", "41", "32", "24", "0", "0", "0", "0", "-2e-6"},
         {64, 48, 40, 41, 32, 24, 0, 0, 0, 0, -2e-6}},
        {{"64", "48", "0", "41", "32", "24", "0", "0", "0", "0", "0"}, {}},
    };
    const std::vector<std::string> images = photos(caseDir() + "/flight");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.join(' ').toStdString());
        NewWidzard wizard(nullptr, qpaths(images));
        wizard.show();
        ModalCloser closer(ModalCloser::pressButton("No"));
        wizard.next();
        // The fields are filled after next(), since entering the page writes the guess into them.
        setFields(*wizard.currentPage(), c.fields);
        wizard.next();
        if (c.parameters.empty()) {
            EXPECT_EQ(wizard.currentId(), NewWidzard::CameraPage);
            const auto boxes = closer.seenWithoutProgress();
            ASSERT_EQ(boxes.size(), 2u) << closer.describe().toStdString();
            EXPECT_EQ(boxes[1].title, "Camera");
            EXPECT_TRUE(boxes[1].text.startsWith("These camera parameters make no camera")) << closer.describe().toStdString();
            continue;
        }
        EXPECT_EQ(wizard.currentId(), NewWidzard::OptionsPage);
        const auto frames = projectFrames(wizard);
        for (const auto& frame : frames) {
            EXPECT_EQ(frame->camera(0).parameters(), c.parameters);
            EXPECT_EQ(frame->camera(0).impl(), frames[0]->camera(0).impl()) << "one camera shared by all";
        }
    }
}

TEST_F(WizardTest, TheTableShowsEveryFramesRecord)
{
    const std::string folder = caseDir() + "/flight";
    std::vector<std::string> images = photos(folder, "TestCam", 2);
    fs::create_directories(folder + "/plain");
    // The empty last argument leaves out the extra tags, so this photo has a position but no
    // relative height or attitude, as its row shows below.
    for (const std::string& path : photos(folder + "/plain", "TestCam", 1, ""))
        images.push_back(path);
    // A photo whose GPS tags exiftool took out again.
    fs::create_directories(folder + "/stripped");
    const std::string stripped = photos(folder + "/stripped", "TestCam", 1).front();
    // Deletes the whole GPS group in place. -overwrite_original keeps exiftool from leaving a
    // backup copy beside the photo, and a missing or failing exiftool ends the test here.
    ASSERT_EQ(QProcess::execute("exiftool", {"-q", "-gps:all=", "-overwrite_original",
                                             QString::fromLocal8Bit(stripped.c_str())}),
              0);
    images.push_back(stripped);

    // Also closes the box that names the photos without a position.
    ModalCloser no(ModalCloser::pressButton("No"));
    NewWidzard wizard(nullptr, qpaths(images));
    wizard.show();
    wizard.next();
    auto* table = wizard.currentPage()->findChild<QTableWidget*>();
    ASSERT_EQ(table->rowCount(), 4);
    ASSERT_EQ(table->columnCount(), 15);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Longtitude");
    EXPECT_EQ(table->horizontalHeaderItem(14)->text(), "RollSigma");

    // Joins the 15 cells of a row with blanks. The time and "no GPS" contain a blank themselves,
    // so a joined line has more words than columns.
    auto row = [table](int r) {
        QStringList cells;
        for (int c = 0; c < 15; ++c)
            cells << table->item(r, c)->text();
        return cells.join(' ').toStdString();
    };
    // The tags written above, as the image reader gives them: sigmas of 5
    // and 10 m for an EXIF fix, 10 m for the relative height, 1, 10 and 1
    // degrees for a gimbal's attitude.
    // The time is the photo's own date (the tests run in UTC).
    EXPECT_EQ(row(0), "photo1 2017-06-01 12:00:00 113.9 22.5 80 5 10 100.5 10 -89.9 45.2 0 1 10 1");
    // An unknown height or attitude is shown as 0 with a sigma of 1e+100, which tells it from a
    // measured 0 such as the roll of 0 with sigma 1 in row 0.
    EXPECT_EQ(row(2), "photo1 2017-06-01 12:00:00 113.9 22.5 80 5 10 0 1e+100 0 0 0 1e+100 1e+100 1e+100");
    // Without a position its five cells, longitude to the second sigma, say so in words, since 0,
    // 0 would be a real place.
    EXPECT_EQ(row(3), "photo1 2017-06-01 12:00:00 no GPS no GPS no GPS no GPS no GPS 0 1e+100 0 0 0 1e+100 1e+100 "
                      "1e+100");
    // Equality means that the enabled and selectable flags are missing, and without them Qt does
    // not let the user edit these two cells despite the editable flag.
    EXPECT_EQ(table->item(0, 0)->flags(), Qt::ItemIsEditable);
    EXPECT_EQ(table->item(0, 1)->flags(), Qt::ItemIsEditable);
    EXPECT_TRUE(table->item(0, 10)->flags() & Qt::ItemIsSelectable);

    // Column 10 holds the yaw, 45.2 at first. A text that is no number turns the cell red, and a
    // number turns it green.
    table->item(1, 10)->setText("abc");
    EXPECT_EQ(table->item(1, 10)->background().color(), QColor(255, 0, 0));
    table->item(1, 10)->setText("12.5");
    EXPECT_EQ(table->item(1, 10)->background().color(), QColor(0, 255, 0));
    Point3d attitude;
    // Frame 1 belongs to the edited row 1, whose cell now reads 12.5; the frame still gives the
    // yaw of 45.2 from the photo.
    projectFrames(wizard)[1]->pitchYawRoll(attitude, 0);
    EXPECT_DOUBLE_EQ(attitude.y, 45.2) << "the table's values never reach the frames";
}
