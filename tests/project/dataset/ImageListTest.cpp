// Image lists: one frame per line, built from the file's tags.

#include "framework/dataset/DatasetFactory.h"
#include "project/dataset/DatasetImages.h"
#include "project/frame/OrvaneFrame.h"
#include "tests/project/dataset/TaggedJpeg.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace orvane::test;

namespace {

// Holds what the cases share: opening a list is always preceded by writeList, and framesOf gives
// the frames as the project's own type so that their fields can be read.
class ImageList : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the case's body from running, so no case starts without its
        // pictures.
        if (!haveProgram("exiftool"))
            GTEST_SKIP() << "exiftool makes the fixtures (scripts/install-deps.sh)";
    }

    // Fetches the frames without grabbing them, so a later grabFrame still starts at the first
    // one.
    static std::vector<SPtr<OrvaneFrame>> framesOf(DatasetImages& dataset)
    {
        std::vector<SPtr<Tarnel::MapFrame>> frames;
        EXPECT_TRUE(dataset.frames(frames));
        std::vector<SPtr<OrvaneFrame>> orvane;
        for (const auto& frame : frames) {
            // A frame of another type becomes a null pointer. That is recorded as a failure, but
            // the entry stays, so indices still match the lines of the list.
            orvane.push_back(std::dynamic_pointer_cast<OrvaneFrame>(frame));
            EXPECT_TRUE(orvane.back());
        }
        return orvane;
    }

    static std::string writeList(const std::string& name, const std::vector<std::string>& lines, bool lastNewline)
    {
        std::string text;
        // Lines are parted by a newline, and the last one gets its own only on request: "a" and
        // "b" without it give "a\nb". No lines at all give an empty file.
        for (size_t i = 0; i < lines.size(); ++i)
            text += lines[i] + (i + 1 < lines.size() || lastNewline ? "\n" : "");
        const std::string path = tempDir() + "/" + name;
        writeFile(path, text);
        return path;
    }
};

// The signs and trailing zeros are part of the input. The roll of 178 is expected as 358 in the
// frame's record, half a turn further, while pitch and yaw are taken as they are.
const std::string djiXmp = "xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" drone-dji:GimbalPitchDegree=\"-89.90\""
                           " drone-dji:GimbalYawDegree=\"+45.20\" drone-dji:GimbalRollDegree=\"178.00\""
                           " drone-dji:RelativeAltitude=\"+100.50\"";

}  // namespace

// Each image stands for one way the tags can be complete, partial or unusable. The lines after
// them name no readable image at all and must still give frames.
TEST_F(ImageList, FramesCarryTheTagsOfTheirImages)
{
    const std::string folder = tempDir() + "/Flug \xC3\xA4";  // a UTF-8 folder name
    std::filesystem::create_directory(folder);
    // The fields up to xmp are the input for one picture; the last three are what its frame must
    // hold.
    struct Image {
        std::string file, args, xmp;
        double timestamp;
        std::string camera;
        GpsAttitudeVector record;
    };
    // A record starts with longitude, latitude, altitude and their three accuracies, 5, 5 and 10
    // unless tagged. A relative altitude adds itself and a 10, and an attitude adds pitch, yaw,
    // roll and 1, 10, 1. So dji.jpg has 14 numbers, parrot.jpg 12, height-only.jpg 8 and
    // south-west.jpg 6, with its signs turned by the reference tags. Parrot's pitch 0 and yaw 10
    // become -90 and 100. Without a GPS position the record is empty, whatever the XMP holds.
    const std::vector<Image> images = {
        {"dji.jpg",
         "-Make=DJI -Model=FC6310 -FocalLength=8.8 -ExifImageWidth=5472 -ExifImageHeight=3648"
         " -ModifyDate='2017:06:01 12:00:00' -GPSLatitude=22.5 -GPSLatitudeRef=N -GPSLongitude=113.9"
         " -GPSLongitudeRef=E -GPSAltitude=80 -GPSAltitudeRef=0",
         djiXmp, 1496318400, "FC6310_8.8_5472x3648",
         {113.9, 22.5, 80, 5, 5, 10, 100.5, 10, -89.9, 45.2, 358, 1, 10, 1}},
        {"parrot.jpg",
         "-Make=Parrot -Model=Sequoia -FocalLength=3.98 -ModifyDate='2017:06:01 12:00:00' -GPSLatitude=45.1"
         " -GPSLatitudeRef=N -GPSLongitude=5.7 -GPSLongitudeRef=E -GPSAltitude=210.25 -GPSAltitudeRef=0",
         "Timestamp=\"1500000000.5\" xmlns:Camera=\"http://pix4d.com/camera/1.0/\" Camera:Pitch=\"0\""
         " Camera:Yaw=\"10\" Camera:Roll=\"1.5\" Camera:GPSXYAccuracy=\"3\" Camera:GPSZAccuracy=\"6\"",
         1500000000.5, "Sequoia_3.98_0x0", {5.7, 45.1, 210.25, 3, 3, 6, -90, 100, 1.5, 1, 10, 1}},
        {"south-west.jpg",
         "-Model='CAM 1' -GPSLatitude=30.26 -GPSLatitudeRef=S -GPSLongitude=120.5 -GPSLongitudeRef=W"
         " -GPSAltitude=12.5 -GPSAltitudeRef=1",
         "", 0, "CAM_1_0_0x0", {-120.5, -30.26, -12.5, 5, 5, 10}},
        {"height-only.jpg",
         "-Make=DJI -GPSLatitude=1 -GPSLatitudeRef=N -GPSLongitude=2 -GPSLongitudeRef=E -GPSAltitude=3",
         "xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" drone-dji:RelativeAltitude=\"20\"", 0,
         "Model_0_0x0", {2, 1, 3, 5, 5, 10, 20, 10}},
        {"no-gps.jpg", "-Make=DJI -ModifyDate='1969:12:31 23:59:58'", djiXmp, -2, "Model_0_0x0", {}},
        {"bad-date.jpg", "-ModifyDate='2017-06-01 12:00:00'", "", 0, "Model_0_0x0", {}},
    };
    std::vector<std::string> lines;
    // Camera names join model, focal length and tagged size. A missing model reads "Model", other
    // missing parts 0, and a space becomes an underscore. The files are 256 by 192, yet the name
    // says 0x0 without the size tags: the pixels are not consulted.
    for (const Image& image : images) {
        makeTaggedJpeg(folder + "/" + image.file, 256, 192, image.args, image.xmp);
        lines.push_back(folder + "/" + image.file);
    }
    // An empty line, a file that does not exist and a named pipe each keep their place in the
    // list.
    lines.push_back("");
    lines.push_back(folder + "/missing.jpg");
    lines.push_back(folder + "/pipe.jpg");
    // Nobody writes to this pipe, so a reader that opened it in the ordinary blocking way would
    // hang here.
    ASSERT_EQ(::mkfifo(lines.back().c_str(), 0600), 0);

    DatasetImages dataset;
    // Written without a final newline, so the last line must be read even though the file just
    // ends after it.
    ASSERT_TRUE(dataset.open(writeList("flight.imgs", lines, false)));
    EXPECT_TRUE(dataset.isOpened());
    const auto frames = framesOf(dataset);
    ASSERT_EQ(frames.size(), images.size() + 3);
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(images[i].file);
        const OrvaneFrame& frame = *frames[i];
        EXPECT_EQ(frame._id, i);
        EXPECT_EQ(frame._timestamp, images[i].timestamp);
        EXPECT_EQ(frame._cameraName, images[i].camera);
        EXPECT_FALSE(frame._camera.isValid());
        // Asserted, not expected: the loop below indexes the frame's record by the length of the
        // expected one.
        ASSERT_EQ(frame._gpsAttitude.size(), images[i].record.size());
        for (size_t k = 0; k < images[i].record.size(); ++k)
            EXPECT_NEAR(frame._gpsAttitude[k], images[i].record[k], 1e-9) << "element " << k;
        EXPECT_EQ(frame._imagePath, lines[i]);
        // Half of the 256 by 192 picture in each direction.
        const Tarnel::GImage thumbnail = frames[i]->image(1, 0);
        EXPECT_EQ(thumbnail.cols, 128);
        EXPECT_EQ(thumbnail.rows, 96);
        EXPECT_EQ(thumbnail.type, 24);
    }
    // These frames hold only defaults, but their ids still count the lines.
    for (size_t i = images.size(); i < frames.size(); ++i) {
        const OrvaneFrame& frame = *frames[i];
        EXPECT_EQ(frame._id, i);
        EXPECT_EQ(frame._cameraName, "DefaultCamera");
        EXPECT_EQ(frame._timestamp, 0);
        EXPECT_TRUE(frame._gpsAttitude.empty());
        EXPECT_TRUE(frames[i]->image(1, 0).empty());
    }
    EXPECT_EQ(frames[images.size()]->_imagePath, "");
}

// Thumbnails are decoded ahead on several threads; the frames, their
// thumbnails and the log still come in list order, as one pass gives them.
TEST_F(ImageList, ThumbnailsReadAheadKeepTheListOrder)
{
    std::vector<std::string> lines;
    std::string expectedLog;
    for (int i = 0; i < 30; ++i) {
        const std::string path = tempDir() + "/picture-" + std::to_string(i) + ".jpg";
        // Numbers 3, 10, 17 and 24 are files that hold no picture; 5, 12, 19 and 26 are never
        // written. Both kinds must log the same message, and the expected log grows in list order.
        if (i % 7 == 3) {
            writeFile(path, "no picture");
            expectedLog += "Orvane:3 Failed to read image: " + path + "\n";
        } else if (i % 7 == 5) {
            expectedLog += "Orvane:3 Failed to read image: " + path + "\n";
        } else {
            // Sizes run from 200 by 150 to 1273 by 469 and the hue steps by 12, so each picture
            // takes a different effort to decode and two swapped thumbnails cannot pass as equal.
            QImage picture(200 + 37 * i, 150 + 11 * i, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 12, 200, 220));
            ASSERT_TRUE(picture.save(QString::fromStdString(path), "JPEG", 90));
        }
        lines.push_back(path);
    }
    DatasetImages dataset;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(dataset.open(writeList("flight.imgs", lines, true)));
    // Taken right after open returns, so all the messages must have been written by then.
    const std::string log = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, expectedLog);

    const auto frames = framesOf(dataset);
    ASSERT_EQ(frames.size(), lines.size());
    // makeThumbnail below fails again on the eight unreadable pictures. Its messages are caught
    // here and dropped, as the log has been checked already.
    testing::internal::CaptureStderr();
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(frames[i]->_id, i);
        EXPECT_EQ(frames[i]->_imagePath, lines[i]);
        const Tarnel::GImage thumbnail = frames[i]->image(1, 0);
        // Decoded alone, one at a time, as the reference for the thumbnail that was read ahead.
        const Tarnel::GImage alone = makeThumbnail(lines[i]);
        // Must hold before the bytes are compared, since std::equal runs over the length of the
        // first range only.
        ASSERT_EQ(thumbnail.byteSize(), alone.byteSize());
        EXPECT_TRUE(std::equal(thumbnail.data, thumbnail.data + thumbnail.byteSize(), alone.data));
    }
    testing::internal::GetCapturedStderr();
}

// The list is a, b, c, a, d. The first four lines share one camera name, and only b and c carry a
// calibration.
TEST_F(ImageList, FirstCalibrationOfACameraIsSharedByItsFrames)
{
    const std::string model = "-Model=Cam -FocalLength=4";
    makeTaggedJpeg(tempDir() + "/a.jpg", 64, 48, model);
    makeTaggedJpeg(tempDir() + "/b.jpg", 64, 48, model,
                   "CameraParameters=\"[64 48 50 50 32 24]\"");
    // A different focal length in the parameters, 70 against 50, shows whether a second
    // calibration would win over the first.
    makeTaggedJpeg(tempDir() + "/c.jpg", 64, 48, model,
                   "CameraParameters=\"[64 48 70 70 32 24]\"");
    makeTaggedJpeg(tempDir() + "/d.jpg", 64, 48, "-Model=Other");
    DatasetImages dataset;
    ASSERT_TRUE(dataset.open(writeList("cams.imgs",
        {tempDir() + "/a.jpg", tempDir() + "/b.jpg", tempDir() + "/c.jpg", tempDir() + "/a.jpg", tempDir() + "/d.jpg"},
        true)));
    const auto frames = framesOf(dataset);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_FALSE(frames[0]->_camera.isValid()) << "frames built before the calibration keep their camera";
    ASSERT_TRUE(frames[1]->_camera.isValid());
    EXPECT_EQ(frames[1]->_camera.parameters(), (std::vector<double>{64, 48, 50, 50, 32, 24}));
    // Comparing impl() tests for the same shared object, which equal parameters alone would not
    // show.
    EXPECT_EQ(frames[2]->_camera.impl(), frames[1]->_camera.impl()) << "a valid camera is never replaced";
    // The same file as frame 0, but listed after b, so this time it gets the camera.
    EXPECT_EQ(frames[3]->_camera.impl(), frames[1]->_camera.impl());
    EXPECT_FALSE(frames[4]->_camera.isValid());
}

TEST_F(ImageList, EnvironmentCalibratesEveryCameraWithoutOne)
{
    // The variable is read once per process, and stays for the cases after.
    if (orvane::test::rerunAlone())
        return;
    ::setenv("CameraParameters", "[640 480 500 500 320 240]", 1);
    // Neither picture has a calibration of its own, so a valid camera can come only from the
    // variable, set before the list is opened.
    makeTaggedJpeg(tempDir() + "/a.jpg", 64, 48, "-Model=One");
    makeTaggedJpeg(tempDir() + "/b.jpg", 64, 48, "-Model=Two");
    DatasetImages dataset;
    ASSERT_TRUE(dataset.open(writeList("env.imgs", {tempDir() + "/a.jpg", tempDir() + "/b.jpg", tempDir() + "/a.jpg"}, true)));
    const auto frames = framesOf(dataset);
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& frame : frames) {
        EXPECT_TRUE(frame->_camera.isValid());
        // Compared with a camera built from the same six numbers, so the type's name is not
        // written out here.
        EXPECT_EQ(frame->_camera.type(), Tarnel::Camera({640, 480, 500, 500, 320, 240}).type());
    }
    EXPECT_EQ(frames[0]->_camera.impl(), frames[2]->_camera.impl()) << "made once per camera name";
    EXPECT_NE(frames[0]->_camera.impl(), frames[1]->_camera.impl());
}

TEST_F(ImageList, OpenFailures)
{
    makeTaggedJpeg(tempDir() + "/a.jpg", 64, 48, "");
    const std::string good = writeList("good.imgs", {tempDir() + "/a.jpg"}, true);
    // The content of this file and of list.txt is a good list. They are refused for their endings
    // alone, and the match is case-sensitive.
    writeFile(tempDir() + "/caps.IMGS", tempDir() + "/a.jpg\n");
    writeFile(tempDir() + "/list.txt", tempDir() + "/a.jpg\n");
    std::filesystem::create_directory(tempDir() + "/folder.imgs");
    // No one writes to the pipes, so an attempt to read one in the blocking way would hang the
    // case.
    ASSERT_EQ(::mkfifo((tempDir() + "/pipe.imgs").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((tempDir() + "/pipe.orv").c_str(), 0600), 0);

    for (const std::string& path : {tempDir() + "/missing.imgs", tempDir() + "/caps.IMGS",
                                    tempDir() + "/list.txt", tempDir() + "/folder.imgs",
                                    tempDir() + "/pipe.imgs", tempDir() + "/pipe.orv"}) {
        SCOPED_TRACE(path);
        DatasetImages dataset;
        // Opened on a good list first, so that the failing open has frames to clear away.
        ASSERT_TRUE(dataset.open(good));
        EXPECT_FALSE(dataset.open(path));
        EXPECT_FALSE(dataset.isOpened()) << "an earlier open leaves no frames behind";
        std::vector<SPtr<Tarnel::MapFrame>> frames;
        dataset.frames(frames);
        EXPECT_TRUE(frames.empty());
        EXPECT_EQ(dataset.grabFrame(), nullptr);
    }

    DatasetImages empty;
    // open tells whether the list could be read, isOpened whether there are frames, so for an
    // empty list the two differ.
    EXPECT_TRUE(empty.open(writeList("empty.imgs", {}, false))) << "an empty list reads fine";
    EXPECT_FALSE(empty.isOpened());
}

TEST_F(ImageList, FactoryMakesImageDatasetsForImgs)
{
    makeTaggedJpeg(tempDir() + "/a.jpg", 64, 48, "");
    const std::string list = writeList("factory.imgs", {tempDir() + "/a.jpg"}, true);
    // The factory picks the class by the ending and does not open the list, which is why the
    // result is not yet opened.
    const SPtr<Tarnel::Dataset> made = Tarnel::DatasetFactory::Instance().Create(list);
    ASSERT_TRUE(std::dynamic_pointer_cast<DatasetImages>(made));
    EXPECT_EQ(made->type(), "DatasetImages");
    EXPECT_FALSE(made->isOpened());

    // A plain Dataset opened on the same path takes on the type made for it and hands out that
    // type's frames.
    Tarnel::Dataset plain;
    ASSERT_TRUE(plain.open(list));
    EXPECT_EQ(plain.type(), "DatasetImages");
    const SPtr<Tarnel::MapFrame> frame = plain.grabFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->type(), "OrvaneFrame");
}

TEST_F(ImageList, KeptFramesStayInTheirOrder)
{
    makeTaggedJpeg(tempDir() + "/a.jpg", 64, 48, "");
    const std::string path = tempDir() + "/a.jpg";
    DatasetImages dataset;
    // The same picture four times, so the frames are told apart by pointer and not by content.
    ASSERT_TRUE(dataset.open(writeList("four.imgs", {path, path, path, path}, true)));
    const std::vector<SPtr<OrvaneFrame>> all = framesOf(dataset);
    ASSERT_EQ(all.size(), 4u);

    // Passed in reverse on purpose: frames 3 and 1 go in, and 1 and 3 must come out.
    dataset.keepFrames({all[3], all[1]});
    const std::vector<SPtr<OrvaneFrame>> kept = framesOf(dataset);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], all[1]);
    EXPECT_EQ(kept[1], all[3]);
    // Listing the frames has not moved the reading position, so grabbing starts at the first kept
    // frame and gives null after the second.
    EXPECT_EQ(dataset.progress(), 0.0f);
    EXPECT_EQ(dataset.grabFrame(), all[1]);
    EXPECT_EQ(dataset.grabFrame(), all[3]);
    EXPECT_EQ(dataset.grabFrame(), nullptr);
}
