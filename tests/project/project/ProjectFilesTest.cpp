/*
 * Saves projects to disk and checks the files that result, the failures that must leave earlier
 * files as they were, and the opening of a saved file. Most cases fill an OrvaneProject, call save
 * with an empty name, and read the file back as text, through xmllint or through ProjectDocument.
 * An empty name stands for the project's name in its folder, here site.orv, or for the file the
 * project was opened from. Frames come from a ListDataset, and files go below the directory of the
 * case.
 */
#include "project/project/OrvaneProject.h"

#include "framework/config/Config.h"
#include "project/files/ProjectDocument.h"
#include "project/files/FrameList.h"
#include "project/frame/OrvaneFrame.h"
#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/TestEnv.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

namespace fs = std::filesystem;
using orvane::test::caseDir;
using orvane::test::haveProgram;
using orvane::test::readFile;
using orvane::test::runCommand;
using orvane::test::writeFile;

namespace {

// The test case's own: run whole, the cases of this program share a process.
std::string projectDir()
{
    // The extra level "p" leaves room for a sibling such as p/sitex, whose path begins with the
    // same text as this folder.
    const std::string dir = caseDir() + "/p/site";
    fs::create_directories(dir);
    return dir;
}

// A network-type project (no frames) with names that exercise the tree:
// byte order, a variable with text above others, an escaped camera name
// and a piece that is no element name.
void fillVariables(OrvaneProject& project)
{
    // Name and type appear in the saved file as the variables ProjectName and ProjectType; the
    // folder does not.
    project.projectName() = "site";
    project.projectFolder() = projectDir();
    project.projectType() = "Internet";
    Tarnel::Config& config = project.config();
    config.Insert("SLAM.nFeature", "1000");
    config.Insert("SLAM.MaxOverlap", "0.92");
    config.Insert("A", "1");
    config.Insert("A.b", "2");
    // A backslash marks a dot that belongs to the name. Only the plain dot before Paraments starts
    // a new level, so the camera stays one element, Cam.v2_8.8_4000x3000.
    config.Insert("Cam\\.v2_8\\.8_4000x3000.Paraments", "[4000 3000]");
    // An XML element name can't begin with a digit, so the 3 is written as _x33_, after its
    // hexadecimal character code.
    config.Insert("3DR.CameraType", "PinHole");
    config.Insert("Note", "a<b & \"c\"");
}

// An image project "site" in `dir` whose dataset holds the frames.
void makeImageProject(OrvaneProject& project, const std::string& dir, const std::string& type,
                      std::vector<SPtr<Tarnel::MapFrame>> frames)
{
    project.projectName() = "site";
    project.projectFolder() = dir;
    project.projectType() = type;
    project.setDataset(std::make_shared<ListDataset>(std::move(frames)));
}

// The file holds two top-level elements, "project" and "images", which
// xmllint takes only inside one root: it sees them below "/file".
std::string xpath(const std::string& file, const std::string& expression)
{
    const std::string text = readFile(file);
    const std::string wrapped = file + ".wrapped";
    // Drops the first line, the XML declaration, which is allowed only at the very start of a
    // document and not inside the added root. In a text without a line break find gives npos, npos
    // + 1 is 0, and the whole text is kept.
    writeFile(wrapped, "<file>" + text.substr(text.find('\n') + 1) + "</file>");
    // The expression stands in single quotes for the shell, so it must not contain one itself;
    // names inside it take double quotes.
    std::string value = runCommand("xmllint --xpath '" + expression + "' '" + wrapped + "'").output;
    // xmllint ends its output with a line break, which would spoil the comparison with the plain
    // value.
    if (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

}  // namespace

TEST(ProjectFilesTest, XmlFormIsTheGoldenFileAndReadsBack)
{
    OrvaneProject project;
    fillVariables(project);
    ASSERT_TRUE(project.save(""));
    const std::string file = projectDir() + "/site.orv";
    // Siblings come in byte order, whatever the order of insertion: 3DR before A, and MaxOverlap
    // before nFeature because capitals sort before small letters. A has both a value and a child,
    // so it carries the attribute and is still an open element.
    EXPECT_EQ(readFile(file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<project>\n"
              "    <_x33_DR>\n"
              "        <CameraType value=\"PinHole\"/>\n"
              "    </_x33_DR>\n"
              "    <A value=\"1\">\n"
              "        <b value=\"2\"/>\n"
              "    </A>\n"
              "    <Cam.v2_8.8_4000x3000>\n"
              "        <Paraments value=\"[4000 3000]\"/>\n"
              "    </Cam.v2_8.8_4000x3000>\n"
              "    <Note value=\"a&lt;b &amp; &quot;c&quot;\"/>\n"
              "    <ProjectName value=\"site\"/>\n"
              "    <ProjectType value=\"Internet\"/>\n"
              "    <SLAM>\n"
              "        <MaxOverlap value=\"0.92\"/>\n"
              "        <nFeature value=\"1000\"/>\n"
              "    </SLAM>\n"
              "</project>\n");
    // A project type without frames makes no thumbnail folder, unlike the image types below.
    EXPECT_FALSE(fs::exists(projectDir() + "/thumbnail"));
    ASSERT_TRUE(haveProgram("xmllint"));
    EXPECT_EQ(runCommand("xmllint --noout '" + file + "'").exitCode, 0);

    Tarnel::Config back;
    ASSERT_EQ(ProjectDocument().readXml(back, file), ProjectFileForm::Xml);
    // The camera comes back under its plain name, without the backslashes it was inserted with.
    // The escaped markup in Note is turned back into the original text.
    EXPECT_EQ(back.textTable, (std::map<std::string, std::string>{
                                  {"3DR.CameraType", "PinHole"},
                                  {"A", "1"},
                                  {"A.b", "2"},
                                  {"Cam.v2_8.8_4000x3000.Paraments", "[4000 3000]"},
                                  {"Note", "a<b & \"c\""},
                                  {"ProjectName", "site"},
                                  {"ProjectType", "Internet"},
                                  {"SLAM.MaxOverlap", "0.92"},
                                  {"SLAM.nFeature", "1000"},
                              }));
}

TEST(ProjectFilesTest, ImageProjectKeepsExactNumbersRelativePathsAndThumbnails)
{
    const std::string dir = projectDir();
    // The path of this folder starts with the text of the project folder but lies outside it. A
    // bare prefix test would wrongly make the second photo's path relative.
    fs::create_directories(caseDir() + "/p/sitex");
    // 0.1 + 0.2 is not the double nearest to 0.3, so a writer that rounds would be noticed. The
    // record has fourteen numbers and gives five child elements; the six numbers of the second
    // frame give only gps and gpsSigma.
    auto below = makeFrame(0, 1496318400.123456, dir + "/img/a.jpg", "DJI.FC300.x",
                           {108.9, 34.2, 0.1 + 0.2, 5, 5, 10, 120, 10, -90, 30, 0, 1, 10, 1});
    // The picture set at index 1 is the one saved as the thumbnail. The second frame gets none.
    below->setImage(Tarnel::GImage(128, 96, 24), 1);
    auto outside = makeFrame(1, 2.5, caseDir() + "/p/sitex/b.png", "Other", {1, 2, 3, 4, 5, 6});
    OrvaneProject project;
    project.projectName() = "site";
    project.projectFolder() = dir;
    project.projectType() = "imgs";
    project.setDataset(std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{below, outside}));
    // Under such a locale the C number functions write 2,5 for 2.5, so the save below shows that
    // the file does not depend on the locale.
    if (!orvane::test::useDecimalCommaLocale())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    ASSERT_TRUE(project.saveXml(""));
    // The locale belongs to the whole process, so it is put back before the file is read and other
    // cases run.
    setlocale(LC_ALL, "C");

    const std::string file = dir + "/site.orv";
    ASSERT_TRUE(haveProgram("xmllint"));
    const std::string first = "/file/images/OrvaneFrame[1]";
    EXPECT_EQ(xpath(file, "string(" + first + "/@image)"), "./img/a.jpg");
    EXPECT_EQ(xpath(file, "string(/file/images/OrvaneFrame[2]/@image)"), caseDir() + "/p/sitex/b.png");
    EXPECT_EQ(xpath(file, "string(" + first + "/@timestamp)"), "1496318400.123456");
    // Seventeen significant digits are enough to bring any double back exactly, which is why 108.9
    // shows its rounding tail.
    EXPECT_EQ(xpath(file, "string(" + first + "/gps/@longtitude)"), "108.90000000000001");
    EXPECT_EQ(xpath(file, "string(" + first + "/gps/@latitude)"), "34.200000000000003");
    EXPECT_EQ(xpath(file, "string(" + first + "/gps/@altitude)"), "0.30000000000000004");
    EXPECT_EQ(xpath(file, "string(" + first + "/attitude/@pitch)"), "-90");
    EXPECT_EQ(xpath(file, "count(" + first + "/*)"), "5");
    EXPECT_EQ(xpath(file, "name(/file/images/OrvaneFrame[2]/*[1])"), "gps");
    EXPECT_EQ(xpath(file, "name(/file/images/OrvaneFrame[2]/*[2])"), "gpsSigma");
    EXPECT_EQ(xpath(file, "count(/file/images/OrvaneFrame[2]/*)"), "2");

    Tarnel::Config back;
    ASSERT_EQ(ProjectDocument().readXml(back, file), ProjectFileForm::Xml);
    EXPECT_EQ(back.textTable["DJI.FC300.x.CameraType"], "PinHole");
    EXPECT_EQ(back.textTable["DJI.FC300.x.Paraments"], "[4000 3000 3000 3000 2000 1500]");
    // The photos name two cameras; the variable holds the one of the last frame.
    EXPECT_EQ(back.textTable["Dataset.Camera"], "Other");
    EXPECT_EQ(back.textTable["Dataset.Type"], "imgs");
    // The reference is stored as text, not replaced by the path.
    EXPECT_EQ(back.textTable["Dataset.VideoFile"], "$(Config.ParsingPath)/imageLists.txt");
    EXPECT_EQ(back.textTable["Act"], "SLAMwithFusion");

    // JPEG loses detail, so only the size is compared. The thumbnail takes the file name of the
    // photo, without its img folder.
    const QImage thumbnail(QString::fromStdString(dir + "/thumbnail/a.jpg"));
    EXPECT_EQ(thumbnail.size(), QSize(128, 96));
    EXPECT_FALSE(fs::exists(dir + "/thumbnail/b.png")) << "a frame without thumbnail writes none";
}

TEST(ProjectFilesTest, ImageProjectWithoutFramesWritesNothing)
{
    OrvaneProject project;
    project.projectName() = "site";
    project.projectFolder() = projectDir();
    project.projectType() = "Images";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(project.save(""));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Orvane:3 No dataset exist\n") << "told once: the script form would fail the same way";
    EXPECT_FALSE(fs::exists(projectDir() + "/site.orv"));
    // The folder is made before the missing dataset stops the save.
    EXPECT_TRUE(fs::is_directory(projectDir() + "/thumbnail"));

    // A dataset with no frames is not the same as no dataset: the save succeeds and writes no
    // frame entries.
    project.setDataset(std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{}));
    ASSERT_TRUE(project.save(""));
    ASSERT_TRUE(haveProgram("xmllint"));
    EXPECT_EQ(xpath(projectDir() + "/site.orv", "count(/file/images/*)"), "0");
    Tarnel::Config back;
    ASSERT_EQ(ProjectDocument().readXml(back, projectDir() + "/site.orv"), ProjectFileForm::Xml);
    // at() throws for a missing name, so this shows that the variable is there and empty.
    EXPECT_EQ(back.textTable.at("Dataset.Camera"), "");
}

TEST(ProjectFilesTest, EmptyNameAfterOpenWritesBackToTheOpenedFile)
{
    // The file name differs from the project name on purpose: a save that used ProjectName would
    // create site.orv, which is checked for below.
    const std::string opened = projectDir() + "/custom.orv";
    writeFile(opened, "<project><ProjectName value=\"site\"/><ProjectType value=\"other\"/></project>");
    OrvaneProject project;
    ASSERT_TRUE(project.open(opened));
    project.config().Insert("SLAM.nFeature", "2000");
    ASSERT_TRUE(project.save(""));
    EXPECT_FALSE(fs::exists(projectDir() + "/site.orv"));
    Tarnel::Config back;
    ASSERT_EQ(ProjectDocument().readXml(back, opened), ProjectFileForm::Xml);
    EXPECT_EQ(back.textTable.at("SLAM.nFeature"), "2000");
}

TEST(ProjectFilesTest, FailedWriteKeepsTheOldFile)
{
    OrvaneProject project;
    fillVariables(project);
    const std::string file = projectDir() + "/site.orv";
    writeFile(file, "old");
    // A disk with less room than the small project file needs in either
    // form.
    EXPECT_EQ(orvane::test::withFileSizeLimit(128, [&] { return project.save(""); }), false);
    EXPECT_EQ(readFile(file), "old");
    // The single entry is site.orv itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(projectDir()), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST(ProjectFilesTest, ThumbnailThatCannotBeWrittenFailsTheSave)
{
    const std::string dir = projectDir();
    auto frame = makeFrame(0, 1.0, dir + "/a.png", "C", {108.9, 34.2, 500, 5, 5, 10});
    // Noise compresses badly: the thumbnail needs far more room than the
    // project file.
    Tarnel::GImage noise(128, 96, 24);
    // A fixed seed gives the same noise, and so the same file size, in each run.
    std::mt19937 random(11);
    for (int i = 0; i < 128 * 96 * 4; ++i)
        noise.data[i] = static_cast<unsigned char>(random());
    frame->setImage(noise, 1);
    OrvaneProject project;
    makeImageProject(project, dir, "imgs", {frame});
    writeFile(dir + "/site.orv", "old");

    // The thumbnail is made from 128 * 96 * 4 = 49152 bytes of noise and can't fit in 8192, while
    // the project file alone would.
    EXPECT_EQ(orvane::test::withFileSizeLimit(8192, [&] { return project.save(""); }), false);
    EXPECT_EQ(readFile(dir + "/site.orv"), "old");
    // The list belongs to the script form, so its absence shows that the save left nothing of that
    // form behind either.
    EXPECT_FALSE(fs::exists(dir + "/imageLists.txt"));
    EXPECT_TRUE(fs::is_empty(dir + "/thumbnail"));

    // The same project saves once there is room, so a failed attempt leaves nothing in it that
    // blocks the next one.
    ASSERT_TRUE(project.save(""));
    EXPECT_EQ(QImage(QString::fromStdString(dir + "/thumbnail/a.png")).size(), QSize(128, 96));
}

// An opened project holds its camera's variables under the plain name the
// file gave back; saving sets them under the escaped one again. The file
// must hold the camera once.
TEST(ProjectFilesTest, AnOpenedProjectsCameraIsWrittenOnce)
{
    const std::string dir = projectDir();
    auto frame = makeFrame(0, 1.0, dir + "/a.jpg", "DJI.FC300.x", {108.9, 34.2, 500, 5, 5, 10});
    OrvaneProject project;
    makeImageProject(project, dir, "imgs", {frame});
    ASSERT_TRUE(project.save(""));
    const std::string file = dir + "/site.orv";
    Tarnel::Config opened;
    ASSERT_EQ(ProjectDocument().readXml(opened, file), ProjectFileForm::Xml);
    // After this the config may hold the camera twice, as DJI.FC300.x.Paraments and with the dots
    // escaped. Read literally, the plain name would give the nested elements DJI, FC300 and x.
    for (const auto& [name, text] : opened.textTable)
        project.config().Insert(name, text);

    ASSERT_TRUE(project.save(""));
    ASSERT_TRUE(haveProgram("xmllint"));
    // The double slash searches at every depth, so a second copy in nested elements would be
    // counted as well.
    EXPECT_EQ(xpath(file, "count(/file/project//CameraType)"), "1");
    EXPECT_EQ(xpath(file, "count(/file/project//Paraments)"), "1");
    // Compares the whole element name, dots included, so the camera must be one element directly
    // below project.
    EXPECT_EQ(xpath(file, "string(/file/project/*[name()=\"DJI.FC300.x\"]/Paraments/@value)"),
              "[4000 3000 3000 3000 2000 1500]");
}

// A project someone sent may hold links; Save writes nothing through one
// that lies inside the project folder, whoever owns it, and says which.
TEST(ProjectFilesTest, SaveRefusesLinksInsideTheProjectFolder)
{
    const std::string root = caseDir();
    const std::string photos = root + "/photos";
    fs::create_directories(photos);
    QImage photo(1024, 768, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    // The photo has the file name that the frame's thumbnail will get, so a save that followed the
    // folder link would overwrite it.
    ASSERT_TRUE(photo.save(QString::fromStdString(photos + "/a.jpg")));
    const std::string photoBytes = readFile(photos + "/a.jpg");
    writeFile(root + "/victim.orv", "victim");
    // One link to plant before the save. The plant function gets the project folder, and link is
    // the path below it that the failure text must name.
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> plant;
        std::string link;  // inside the project folder
    } cases[] = {
        {"thumbnail folder", [&](const std::string& dir) { fs::create_directory_symlink(photos, dir + "/thumbnail"); },
         "/thumbnail"},
        {"project file", [&](const std::string& dir) { fs::create_symlink(root + "/victim.orv", dir + "/site.orv"); },
         "/site.orv"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = root + "/site" + std::to_string(n++);
        fs::create_directories(dir);
        c.plant(dir);
        // The frame carries a thumbnail, so the save has something to write into the thumbnail
        // folder.
        auto frame = makeFrame(0, 1.0, dir + "/a.jpg", "C", {108.9, 34.2, 500, 5, 5, 10});
        frame->setImage(Tarnel::GImage(128, 96, 24), 1);
        OrvaneProject project;
        makeImageProject(project, dir, "imgs", {frame});

        EXPECT_FALSE(project.save(""));
        EXPECT_NE(project.saveFailure().find(dir + c.link + " is a link inside the project folder"),
                  std::string::npos)
            << project.saveFailure();
        EXPECT_FALSE(fs::exists(dir + "/imageLists.txt"));
        // The link must survive as a link: a refusal does not swap it for a real file or folder.
        EXPECT_TRUE(fs::is_symlink(dir + c.link));
    }
    EXPECT_EQ(readFile(photos + "/a.jpg"), photoBytes);
    // Still one entry: no thumbnail was added beside the photo.
    EXPECT_EQ(std::distance(fs::directory_iterator(photos), fs::directory_iterator()), 1);
    EXPECT_EQ(readFile(root + "/victim.orv"), "victim");
}

// When neither form can be written, the image list of the script form is
// not left behind, and an earlier one stays as it was.
TEST(ProjectFilesTest, AFailedSaveLeavesNoImageList)
{
    const std::string dir = projectDir();
    auto frame = makeFrame(0, 1.0, dir + "/a.jpg", "C", {108.9, 34.2, 500, 5, 5, 10});
    OrvaneProject project;
    makeImageProject(project, dir, "imgs", {frame});
    // A folder where the project file goes takes neither form.
    fs::create_directories(dir + "/site.orv");

    EXPECT_FALSE(project.save(""));
    EXPECT_FALSE(fs::exists(dir + "/imageLists.txt"));
    EXPECT_NE(project.saveFailure().find("is no regular file"), std::string::npos) << project.saveFailure();

    // The second round starts with a list in place, to tell a save that restores or spares it from
    // one that simply deletes it.
    writeFile(dir + "/imageLists.txt", "earlier");
    EXPECT_FALSE(project.save(""));
    EXPECT_EQ(readFile(dir + "/imageLists.txt"), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3)
        << "the folder, the list and the thumbnail folder; no temporary";
}

// Photos whose camera has no calibration would give a file that never
// opens again: nothing is written, and the failure says why.
TEST(ProjectFilesTest, ACameraWithoutCalibrationIsNotSaved)
{
    const std::string dir = projectDir();
    auto frame = makeFrame(0, 1.0, dir + "/a.jpg", "Model_0_0x0", {108.9, 34.2, 500, 5, 5, 10});
    // Replaces the calibrated camera that makeFrame gives each frame.
    frame->_camera = Tarnel::Camera();
    OrvaneProject project;
    makeImageProject(project, dir, "Images", {frame});
    writeFile(dir + "/site.orv", "old");

    EXPECT_FALSE(project.save(""));
    EXPECT_EQ(readFile(dir + "/site.orv"), "old");
    EXPECT_FALSE(fs::exists(dir + "/imageLists.txt"));
    EXPECT_NE(project.saveFailure().find("The camera \"Model_0_0x0\" of the photos has no calibration"),
              std::string::npos)
        << project.saveFailure();

    // The dataset holds the same frame object, so the new camera reaches the project without
    // setting the dataset again.
    frame->_camera = Tarnel::Camera({64, 48, 40, 40, 32, 24});
    ASSERT_TRUE(project.save(""));
    // A save that succeeds clears the reason left by the failed one.
    EXPECT_EQ(project.saveFailure(), "");
    OrvaneProject reopened;
    EXPECT_TRUE(reopened.open(dir + "/site.orv"));
}

TEST(ProjectFilesTest, FrameListLines)
{
    const QString folder = QString::fromStdString(projectDir());
    // Numbers here have ten significant digits with trailing zeros dropped, fewer than in the XML
    // form: 1496318400.123456 becomes 1496318400, and 123456789012 becomes 1.23456789e+11. A line
    // holds as many record numbers as the frame has, so an empty record ends after the timestamp.
    // The last path only shares its beginning with the folder and stays absolute.
    struct Case {
        SPtr<OrvaneFrame> frame;
        std::string line;
    } cases[] = {
        {makeFrame(0, 1496318400.123456, projectDir() + "/img/a.jpg", "C", {108.9, 34.2, 0.1 + 0.2, 5, 5, 10}),
         "./img/a.jpg,1496318400,108.9,34.2,0.3,5,5,10\n"},
        {makeFrame(1, 12.5, "/elsewhere/b.jpg", "C", {}), "/elsewhere/b.jpg,12.5\n"},
        {makeFrame(2, 1e-7, projectDir() + "x/c.jpg", "C", {123456789012.0}),
         projectDir() + "x/c.jpg,1e-07,1.23456789e+11\n"},
    };
    // Commas part the fields, so a decimal comma would turn one number into two fields.
    if (!orvane::test::useDecimalCommaLocale())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    for (const Case& c : cases)
        EXPECT_EQ(frameListLine(*c.frame, folder).toStdString(), c.line);
}

// Opening reads the project file once, variables and frames alike; an open
// cancelled before it began changes nothing on disk.
TEST(OpenProjectFile, ReadsTheFileOnceAndACancelledOpenChangesNothing)
{
    const std::string folder = projectDir();
    const std::string file = folder + "/site.orv";
    writeFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project><ProjectType value=\"Images\"/>"
                    "<Dataset><Camera value=\"Cam1\"/></Dataset><Cam1><Paraments value=\"[640 480 500 500 320 "
                    "240]\"/></Cam1></project>\n<images><OrvaneFrame image=\"./a.jpg\" timestamp=\"1\"/>"
                    "<OrvaneFrame image=\"./b.jpg\" timestamp=\"2\"/></images>\n");
    // Set up after the file is written, since that open would be counted too.
    FileOpens opens(file);

    OrvaneProject project;
    ASSERT_TRUE(project.open(file));
    std::vector<SPtr<OrvaneFrame>> frames;
    ASSERT_TRUE(project.frames(frames));
    EXPECT_EQ(frames.size(), 2u);
    // Counted after frames() as well, so a second read made just for the frames would show up as
    // 2.
    EXPECT_EQ(opens.count(), 1);

    // A tile in the project's mosaic cache folder, there to be lost if the cancelled open went too
    // far.
    const std::string tile = folder + "/tessara/tilecache/15/tile.png";
    fs::create_directories(fs::path(tile).parent_path());
    writeFile(tile, "tile");
    OrvaneProject cancelled;
    // The request comes before open, which must honour it and not reset it at its start.
    cancelled.cancelOpen();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cancelled.open(file));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Orvane:3 Opening of " + file + " cancelled\n"),
              std::string::npos);
    EXPECT_FALSE(cancelled.hasProjectFile());
    EXPECT_EQ(readFile(tile), "tile") << "the mosaic cache is emptied only by an open that goes through";
}
