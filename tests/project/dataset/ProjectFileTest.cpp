// Frames recorded in project files, XML form and script form.

#include "project/dataset/DatasetImages.h"
#include "project/frame/OrvaneFrame.h"
#include "tests/support/TestEnv.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace orvane::test;

namespace {

// The same six numbers stand in the Paraments text of checkXmlForm() and checkScriptForm(), so the
// three change together.
const std::vector<double> pinhole = {4000, 3000, 3000, 3000, 2000, 1500};

// The helper open() uses the one dataset_ of the fixture, so the second and later opens of a test
// run on a dataset that has already been used. The two form checks are members because the locale
// test runs both again.
class ProjectFile : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = tempDir() + "/site";
        std::filesystem::create_directories(folder_ + "/img");
        std::filesystem::create_directories(folder_ + "/thumbnail");
        outside_ = tempDir() + "/elsewhere.jpg";
        // Plain text under a picture's name: the path exists and must be kept, but there is
        // nothing in it to decode as an image.
        writeFile(outside_, "picture bytes");
        QImage thumbnail(128, 96, QImage::Format_RGB32);
        thumbnail.fill(Qt::green);
        // No photo is written at img/a.jpg, so an image 128 wide for that frame can only have come
        // from this thumbnail.
        ASSERT_TRUE(thumbnail.save(QString::fromStdString(folder_ + "/thumbnail/a.jpg")));
    }

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = folder_ + "/" + name;
        writeFile(path, text);
        return path;
    }

    // The result of opening is checked without ending the test, so callers assert the number of
    // frames before they index them. The returned pointers share ownership, which keeps frames
    // usable after dataset_ opens another project.
    std::vector<SPtr<OrvaneFrame>> open(const std::string& file, bool expected = true)
    {
        EXPECT_EQ(dataset_.open(file), expected);
        std::vector<SPtr<Tarnel::MapFrame>> frames;
        dataset_.frames(frames);
        std::vector<SPtr<OrvaneFrame>> orvane;
        // A frame of another type would become a null entry and not be left out, so the size still
        // counts what the dataset gave.
        for (const auto& frame : frames)
            orvane.push_back(std::dynamic_pointer_cast<OrvaneFrame>(frame));
        return orvane;
    }

    // The XML form as the program writes it, with the cases a reader meets.
    void checkXmlForm()
    {
        // Five children of images, four frames expected: the third child has no image attribute.
        // The others cover a full record, shuffled and repeated groups, a timestamp that is no
        // number, and a record without its sigma groups.
        const std::string file = write("site.orv",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<project>\n"
            "    <Cam.v2_8.8_4000x3000>\n"
            "        <Paraments value=\"[4000 3000 3000 3000 2000 1500]\"/>\n"
            "    </Cam.v2_8.8_4000x3000>\n"
            "    <Dataset>\n"
            "        <Camera value=\"Cam.v2_8.8_4000x3000\"/>\n"
            "    </Dataset>\n"
            "</project>\n"
            "<images>\n"
            "    <OrvaneFrame image=\"./img/a.jpg\" timestamp=\"1496318400.1234567\">\n"
            "        <gps longtitude=\"108.90000000000001\" latitude=\"34.200000000000003\" altitude=\"500\"/>\n"
            "        <gpsSigma longtitude=\"5\" latitude=\"5\" altitude=\"10\"/>\n"
            "        <height value=\"120.5\" sigma=\"10\"/>\n"
            "        <attitude pitch=\"-90\" yaw=\"30.25\" roll=\"0\"/>\n"
            "        <attitudeSigma pitch=\"1\" yaw=\"10\" roll=\"1\"/>\n"
            "    </OrvaneFrame>\n"
            "    <Frame image=\"" + outside_ + "\" timestamp=\"12.5\">\n"
            "        <attitude pitch=\"1\" yaw=\"2\" roll=\"3\"/>\n"
            "        <gpsSigma longtitude=\"5\" latitude=\"5\" altitude=\"10\"/>\n"
            "        <gps longtitude=\"1.5\" latitude=\"2.5\"/>\n"
            "        <gps longtitude=\"9\" latitude=\"9\" altitude=\"9\"/>\n"
            "    </Frame>\n"
            "    <OrvaneFrame timestamp=\"3\"/>\n"
            "    <OrvaneFrame image=\"/nowhere/b.jpg\" timestamp=\"bad\"/>\n"
            "    <OrvaneFrame image=\"c.jpg\" timestamp=\"4\">\n"
            "        <gps longtitude=\"108.9\" latitude=\"34.2\" altitude=\"500\"/>\n"
            "        <height value=\"120\" sigma=\"3\"/>\n"
            "        <attitude pitch=\"-90\" yaw=\"30\" roll=\"0\"/>\n"
            "    </OrvaneFrame>\n"
            "</images>\n");
        const auto frames = open(file);
        ASSERT_EQ(frames.size(), 4u);

        EXPECT_EQ(frames[0]->_id, 0u);
        // Compared exactly: the text has to be read to the same double the compiler makes of the
        // literal, with no digits lost on the way.
        EXPECT_EQ(frames[0]->_timestamp, 1496318400.1234567);
        EXPECT_EQ(frames[0]->_imagePath, folder_ + "/img/a.jpg");
        // All five groups give 14 values: gps 3, gpsSigma 3, height 2, attitude 3, attitudeSigma
        // 3.
        EXPECT_EQ(frames[0]->_gpsAttitude,
                  (GpsAttitudeVector{108.90000000000001, 34.200000000000003, 500, 5, 5, 10, 120.5, 10, -90, 30.25, 0,
                                     1, 10, 1}));
        EXPECT_EQ(frames[0]->_cameraName, "Cam.v2_8.8_4000x3000");
        EXPECT_EQ(frames[0]->_camera.parameters(), pinhole);
        EXPECT_EQ(frames[0]->image(1, 0).cols, 128) << "thumbnail found by the image's file name";

        EXPECT_EQ(frames[1]->_id, 1u) << "any element name is a frame; one without image is skipped";
        EXPECT_EQ(frames[1]->_timestamp, 12.5);
        EXPECT_EQ(frames[1]->_imagePath, outside_) << "an existing absolute path is kept";
        // Only 12 values here: the absent height group is left out, not filled with zeros, so the
        // attitude starts at index 6 and not at 8. The attitude comes after the gps although the
        // file has it first.
        EXPECT_EQ(frames[1]->_gpsAttitude, (GpsAttitudeVector{1.5, 2.5, 0, 5, 5, 10, 1, 2, 3, 1, 10, 1}))
            << "groups in their fixed order, the first child of a name, missing attributes 0, a missing "
               "attitudeSigma the defaults of a photo without accuracy tags";
        EXPECT_TRUE(frames[1]->image(1, 0).empty());
        // Comparing parameters would not show whether the frames of a project share one camera
        // implementation; this does.
        EXPECT_EQ(frames[1]->_camera.impl(), frames[0]->_camera.impl());

        // A timestamp that can't be read becomes 0 and does not cost the frame.
        EXPECT_EQ(frames[2]->_timestamp, 0);
        EXPECT_EQ(frames[2]->_imagePath, "/nowhere/b.jpg")
            << "a missing absolute path is kept where the photo was expected";
        // The default sigmas only accompany a group that is there; a frame without children gets
        // no values at all.
        EXPECT_TRUE(frames[2]->_gpsAttitude.empty());

        // Written by hand or another tool, without the sigma children: the
        // layout still has the fix where a reader of the record looks.
        EXPECT_EQ(frames[3]->_gpsAttitude,
                  (GpsAttitudeVector{108.9, 34.2, 500, 5, 5, 10, 120, 3, -90, 30, 0, 1, 10, 1}));
        // The same record read through the accessors: height.x is the seventh value, 120, which
        // they would miss if the absent gpsSigma had not been filled in with 5, 5, 10 ahead of it.
        Point3d position;
        EXPECT_TRUE(frames[3]->lonLatAlt(position, 0));
        Point2d height;
        EXPECT_TRUE(frames[3]->height(height, 0));
        EXPECT_EQ(height.x, 120);
    }

    void checkScriptForm()
    {
        const std::string file = write("script.orv",
            "Dataset.Camera = Cam1\n"
            "Cam1.Paraments = [4000 3000 3000 3000 2000 1500]\n"
            "ProjectName = site\n");
        // Eight lines give six frames: the one without a comma and the one with nothing after its
        // comma are passed over. The last line has no newline and still counts.
        write("imageLists.txt",
              "img/a.jpg,12.5\n"
              "no comma here\n"
              "./img/b.jpg,1496318400,108.9,34.2,500,5,5,10\n"
              "c.jpg,\n"
              "d.jpg, 7 , x ,2.25e1\n"
              "e.jpg,8,x\n"
              "img/shot,2,final.jpg,4.5,108.9,34.2,500,5,5,10\n"
              + outside_ + ",1,2,3,4,5,6,7,8,9,10,11,12");
        const auto frames = open(file);
        ASSERT_EQ(frames.size(), 6u);
        EXPECT_EQ(frames[0]->_timestamp, 12.5);
        EXPECT_TRUE(frames[0]->_gpsAttitude.empty());
        EXPECT_EQ(frames[0]->_imagePath, folder_ + "/img/a.jpg");
        EXPECT_EQ(frames[0]->image(1, 0).cols, 128);
        EXPECT_EQ(frames[0]->_camera.parameters(), pinhole);
        EXPECT_EQ(frames[1]->_timestamp, 1496318400);
        EXPECT_EQ(frames[1]->_gpsAttitude, (GpsAttitudeVector{108.9, 34.2, 500, 5, 5, 10}));
        EXPECT_EQ(frames[1]->_imagePath, folder_ + "/img/b.jpg");
        // Only 2.25e1 is a number with nothing but numbers after it, so the path runs up to the
        // last comma, spaces included, and the timestamp is 22.5.
        EXPECT_EQ(frames[2]->_imagePath, folder_ + "/d.jpg, 7 , x ") << "the path ends where only numbers follow";
        EXPECT_EQ(frames[2]->_timestamp, 22.5);
        EXPECT_TRUE(frames[2]->_gpsAttitude.empty());
        EXPECT_EQ(frames[3]->_imagePath, folder_ + "/e.jpg") << "no comma is followed by numbers only";
        EXPECT_EQ(frames[3]->_timestamp, 8);
        // The x after the timestamp still takes a place, read as 0, so this is one value and not
        // an empty record.
        EXPECT_EQ(frames[3]->_gpsAttitude, (GpsAttitudeVector{0}));
        EXPECT_EQ(frames[4]->_imagePath, folder_ + "/img/shot,2,final.jpg") << "a path with commas stays whole";
        // The 2 inside the name is followed by final.jpg, so it can't start the numbers; 4.5 is
        // the first that can.
        EXPECT_EQ(frames[4]->_timestamp, 4.5);
        EXPECT_EQ(frames[4]->_gpsAttitude, (GpsAttitudeVector{108.9, 34.2, 500, 5, 5, 10}));
        EXPECT_EQ(frames[5]->_id, 5u);
        EXPECT_EQ(frames[5]->_imagePath, outside_);
        // Twelve numbers follow the path: the first is the timestamp, the other 11 are kept
        // without padding to a full record.
        EXPECT_EQ(frames[5]->_gpsAttitude.size(), 11u);
        EXPECT_EQ(frames[5]->_cameraName, "Cam1");
    }

    std::string folder_;
    std::string outside_;
    DatasetImages dataset_;
};

}  // namespace

TEST_F(ProjectFile, XmlForm)
{
    checkXmlForm();
}

TEST_F(ProjectFile, ScriptForm)
{
    checkScriptForm();
}

TEST_F(ProjectFile, NumbersIgnoreADecimalCommaLocale)
{
    // Under such a locale the C number functions stop at the point, so 12.5 would be read as 12.
    if (!useDecimalCommaLocale())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    // A failed ASSERT inside a check returns from that check only, so the script form is still
    // tried.
    checkXmlForm();
    checkScriptForm();
}

TEST_F(ProjectFile, ScriptCameraNameAndFailures)
{
    // One good frame line, so that a case below can fail only because of its camera.
    write("imageLists.txt", "a.jpg,1\n");
    const std::string camera = "Cam1.Paraments = [640 480 500 500 320 240]\n";
    // VideoReader.Camera goes before Dataset.Camera: the first case opens although Cam2 has no
    // parameters. Set but left blank, it still hides Dataset.Camera, so the fourth fails. The last
    // has three parameters where six are needed.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"VideoReader.Camera = Cam1\nDataset.Camera = Cam2\n" + camera, true},
        {"Dataset.Camera = Cam1\n" + camera, true},
        {"Dataset.Camera = Cam2\n" + camera, false},
        {"VideoReader.Camera =\nDataset.Camera = Cam1\n" + camera, false},
        {camera, false},
        {"Dataset.Camera = Cam1\nCam1.Paraments = [640 480 500]\n", false},
    };
    // The cases share dataset_, so settings must not carry over: with VideoReader.Camera still set
    // from the first case, the third would open.
    for (const auto& [script, opens] : cases) {
        SCOPED_TRACE(script);
        open(write("cameras.orv", script), opens);
    }

    std::filesystem::remove(folder_ + "/imageLists.txt");
    open(write("nolist.orv", "Dataset.Camera = Cam1\n" + camera), false);
    // On Linux a folder can be opened for reading and fails only when read, so a successful open
    // call alone does not prove there is a list.
    std::filesystem::create_directory(folder_ + "/imageLists.txt");
    testing::internal::CaptureStderr();
    open(write("listfolder.orv", "Dataset.Camera = Cam1\n" + camera), false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Orvane:3 Can not open image list: " + folder_ + "/imageLists.txt\n");
    std::filesystem::remove(folder_ + "/imageLists.txt");
    // Opening a pipe for reading waits until someone writes to it, so a reader that did not look
    // at the kind of file first would hang here. The folder has to be gone before, as mkfifo()
    // fails on an existing path.
    ASSERT_EQ(::mkfifo((folder_ + "/imageLists.txt").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    open(write("listpipe.orv", "Dataset.Camera = Cam1\n" + camera), false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Orvane:3 Can not open image list: " + folder_ + "/imageLists.txt\n");
    std::filesystem::remove(folder_ + "/imageLists.txt");
    write("imageLists.txt", "no frame here\n");
    open(write("nolines.orv", "Dataset.Camera = Cam1\n" + camera), false);
    EXPECT_FALSE(dataset_.open(tempDir() + "/missing.orv"));
}

TEST_F(ProjectFile, XmlWithoutFramesTakesTheFrameList)
{
    write("imageLists.txt", "a.jpg,42\n");
    // Camera and parameters come from the XML; the frames from the list. The
    // XML is not run as a script, so no line of it is reported.
    const std::string file = write("fallback.orv",
        "<project><Dataset><Camera value=\"Cam1\"/></Dataset>"
        "<Cam1><Paraments value=\"[640 480 500 500 320 240]\"/></Cam1></project>\n");
    testing::internal::CaptureStderr();
    const auto frames = open(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->_timestamp, 42);
    EXPECT_EQ(frames[0]->_camera.parameters(), (std::vector<double>{640, 480, 500, 500, 320, 240}));

    // An images element whose only child has no image counts as no frames, so the list is looked
    // for again. It is gone now, and opening fails without a message, unlike for a list that is
    // there but can't be read.
    std::filesystem::remove(folder_ + "/imageLists.txt");
    testing::internal::CaptureStderr();
    open(write("noimages.orv", "<project><Dataset><Camera value=\"Cam1\"/></Dataset>"
                               "<Cam1><Paraments value=\"[640 480 500 500 320 240]\"/></Cam1></project>\n"
                               "<images><OrvaneFrame/></images>\n"),
         false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Both projects call their camera Cam1 and differ only in 500 against 800, so a calibration
// remembered by name would show up in the second.
TEST_F(ProjectFile, EachProjectBringsItsOwnCalibration)
{
    write("imageLists.txt", "a.jpg,1\n");
    const auto first = open(write("first.orv", "Dataset.Camera = Cam1\nCam1.Paraments = [640 480 500 500 320 240]\n"));
    ASSERT_EQ(first.size(), 1u);
    const auto second = open(write("second.orv", "Dataset.Camera = Cam1\nCam1.Paraments = [640 480 800 800 320 240]\n"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->_camera.parameters(), (std::vector<double>{640, 480, 800, 800, 320, 240}));
    EXPECT_EQ(first[0]->_camera.parameters(), (std::vector<double>{640, 480, 500, 500, 320, 240}))
        << "frames already built keep their camera";
}
