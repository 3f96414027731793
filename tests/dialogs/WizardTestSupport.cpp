/*
 * Sets up the wizard tests and drives the wizard for them. SetUp readies the application, the two
 * per-case folders and the store entries that point to them, so it has to run before a test builds
 * a wizard. A test then makes tagged JPEGs with photos, hands them over through qpaths, steps
 * through the pages, and reads the outcome back from the project or from the page's widgets.
 */
#include "tests/dialogs/WizardTestSupport.h"

#include "framework/config/Config.h"
#include "project/project/OrvaneProject.h"
#include "tests/dialogs/DialogTesting.h"
#include "tests/project/dataset/TaggedJpeg.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QWizardPage>
#include <QVariant>

#include <filesystem>

namespace orvane::test {

const std::string WizardTest::djiXmp =
    "xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" drone-dji:GimbalPitchDegree=\"-89.90\""
    " drone-dji:GimbalYawDegree=\"+45.20\" drone-dji:GimbalRollDegree=\"0.00\" drone-dji:RelativeAltitude=\"+100.50\"";

// Only the paths are formed here; SetUp creates the folders. The member scope_ is declared before
// them, so it is in place before SetUp changes the store.
WizardTest::WizardTest()
    : createFolder(caseDir() + "/projects")
    , calibFolder(caseDir() + "/calib")
{
}

void WizardTest::SetUp()
{
    // The skip returns from SetUp at once, so nothing below runs, and the test body does not run
    // either.
    if (!haveProgram("exiftool") || !haveProgram("xmllint"))
        GTEST_SKIP() << "exiftool makes the photos and xmllint reads the project files (scripts/install-deps.sh)";
    guiApp();
    std::filesystem::create_directories(createFolder);
    std::filesystem::create_directories(calibFolder);
    setStoreText("MainWindow.CreateFolder", createFolder);
    setStoreText("MainWindow.CalibFolder", calibFolder);
    CommandRecorder::instance().clear();
}

std::vector<std::string> WizardTest::photos(const std::string& folder, const std::string& model, int count,
                                            const std::string& xmp) const
{
    std::filesystem::create_directories(folder);
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back("photo" + std::to_string(i) + ".jpg");
    // The tags travel as one shell string: the model is quoted for it, and the date needs its own
    // quotes because of its space.
    return makePhotos(folder, names, 64, 48,
                      "-Make=DJI -Model=" + shellQuoted(model) +
                          " -FocalLength=4.5 -ModifyDate='2017:06:01 12:00:00' -GPSLatitude=22.5 -GPSLatitudeRef=N"
                          " -GPSLongitude=113.9 -GPSLongitudeRef=E -GPSAltitude=80 -GPSAltitudeRef=0",
                      xmp);
}

QStringList WizardTest::qpaths(const std::vector<std::string>& paths)
{
    QStringList list;
    for (const std::string& path : paths)
        list << QString::fromLocal8Bit(path.c_str());
    return list;
}

QRadioButton* WizardTest::radio(QWidget& root, const QString& text)
{
    for (auto* button : root.findChildren<QRadioButton*>())
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no radio button " << text.toStdString();
    return nullptr;
}

void WizardTest::fillNamePage(NewWidzard& wizard, const QString& name, const QString& folder, const QString& source)
{
    wizard.setField("projectName", name);
    wizard.setField("projectFolder", folder);
    radio(wizard, source)->setChecked(true);
}

void WizardTest::openLiveOptionPage(NewWidzard& wizard) const
{
    wizard.show();
    fillNamePage(wizard, "Live", QString::fromStdString(createFolder), "IP TCP/UDP");
    // The first step leaves the naming page for the network page, the second reaches the options.
    // A Live/Live.orv already under createFolder would raise the replace question at the first.
    wizard.next();
    wizard.next();
}

std::string WizardTest::variable(NewWidzard& wizard, const std::string& name)
{
    Tarnel::Config& store = wizard.project->config();
    // Held until the returned string has been built, so the table can't change during the lookup
    // or the copy.
    std::lock_guard<std::mutex> lock(store.dataMutex);
    const auto found = store.textTable.find(name);
    return found == store.textTable.end() ? "<none>" : found->second;
}

std::vector<SPtr<OrvaneFrame>> WizardTest::projectFrames(NewWidzard& wizard)
{
    std::vector<SPtr<OrvaneFrame>> frames;
    EXPECT_TRUE(wizard.project->frames(frames));
    return frames;
}

QStringList WizardTest::fieldTexts(QWizardPage& page)
{
    QStringList texts;
    // Direct children only, so line edits nested inside other widgets, such as spin boxes, don't
    // shift the positions that tests compare.
    for (auto* field : page.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        texts << field->text();
    return texts;
}

}  // namespace orvane::test
