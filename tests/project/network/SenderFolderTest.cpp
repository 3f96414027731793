// The frame sender streaming a folder of geotagged photos to the network
// dataset: positions and times from EXIF, attitude from DJI's XMP tags, all
// the way into the frames' records. The photos are tagged by exiftool.

#include "project/network/DatasetNetwork.h"
#include "tests/project/network/FrameCollector.h"
#include "tests/project/network/LoopbackPeer.h"
#include "tests/support/TestEnv.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

using orvane::test::runCommand;
using orvane::test::tempDir;
using orvane::test::writeFile;

namespace {

// Writes a 64 x 48 JPEG in one colour and tags it. `xmp` holds attributes for a single
// rdf:Description, with the namespace declarations they use.
void makePhoto(const std::string& path, const std::string& exiftoolArgs, const std::string& xmp = "")
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(30, 160, 220));
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "JPEG"));
    std::string args = exiftoolArgs;
    if (!xmp.empty()) {
        const std::string packet = tempDir() + "/packet.xmp";
        writeFile(packet, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                          "<rdf:Description rdf:about=\"\" " + xmp + "/></rdf:RDF></x:xmpmeta>\n");
        // exiftool's "<=" takes the tag's value from a file, here the whole XMP block. The single
        // quotes keep the shell from reading "<" as a redirection.
        args += " '-xmp<=" + packet + "'";
    }
    // With nothing to write exiftool isn't run, so untagged photos can be made where it is not
    // installed.
    if (!args.empty()) {
        // -n makes exiftool take the values as plain numbers. -overwrite_original keeps it from
        // leaving a backup copy in the folder that is about to be streamed.
        const auto tagged = runCommand("exiftool -q -n -overwrite_original " + args + " '" + path + "' 2>&1");
        ASSERT_EQ(tagged.exitCode, 0) << tagged.output;
    }
}

}  // namespace

TEST(SenderFolder, StreamsEachPhotoWithItsTags)
{
    if (!orvane::test::haveProgram("exiftool"))
        GTEST_SKIP() << "exiftool is needed to tag the photos (scripts/install-deps.sh)";
    const std::string folder = tempDir() + "/photos";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // The GPS altitude (80) and the relative altitude (100.5) differ on purpose, so a mix-up of
    // the two shows in the record. Yaw and relative altitude carry a plus sign that the reader has
    // to accept.
    makePhoto(folder + "/a.jpg",
              "-Make=DJI -Model=FC6310 -FocalLength=8.8 -ExifImageWidth=64 -ExifImageHeight=48"
              " -GPSLatitude=22.5 -GPSLatitudeRef=N -GPSLongitude=113.9 -GPSLongitudeRef=E -GPSAltitude=80"
              " -GPSAltitudeRef=0 -ModifyDate='2017:06:01 12:00:00'",
              "xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" drone-dji:GimbalPitchDegree=\"-60.5\""
              " drone-dji:GimbalYawDegree=\"+45.25\" drone-dji:GimbalRollDegree=\"1.5\""
              " drone-dji:RelativeAltitude=\"+100.5\"");
    // The capitals test the extension and the order: by bytes "B.JPG" would come before "a.jpg",
    // but the tagged photo is expected first.
    makePhoto(folder + "/B.JPG", "");  // no tags at all
    writeFile(folder + "/notes.txt", "not a photo");

    // Both kinds must give the same records; only the picture's type differs.
    for (const char* kind : {"jpeg", "raw"}) {
        SCOPED_TRACE(kind);
        const int port = orvane::test::startFrameSender(FRAMESENDER_PROGRAM, std::string("--byte-order big --kind ") + kind + " --folder '" + folder + "'");
        ASSERT_NE(port, 0);
        // Declared before the dataset, so it is destroyed after the dataset that was given its
        // address.
        orvane::test::FrameCollector collector;
        DatasetNetwork dataset;
        dataset.setObjectHandle(&collector);
        ASSERT_TRUE(dataset.open(orvane::test::writeNetworkProject(std::uint16_t(port))));
        const auto frames = collector.waitFor(2);
        ASSERT_EQ(frames.size(), 2u);

        const GpsAttitudeVector& tagged = frames[0]->_gpsAttitude;
        ASSERT_EQ(tagged.size(), 14u);
        // Longitude comes first, then latitude. 113.9 has no exact binary form and gets a
        // tolerance, while 22.5 has one and is compared exactly.
        EXPECT_NEAR(tagged[0], 113.9, 1e-9);
        EXPECT_EQ(tagged[1], 22.5);
        // Index 2 is the GPS altitude, 6 the relative altitude, and 8 to 10 are pitch, yaw and
        // roll. The other values come from no tag given above.
        EXPECT_EQ((GpsAttitudeVector(tagged.begin() + 2, tagged.end())),
                  (GpsAttitudeVector{80, 5, 5, 10, 100.5, 10, -60.5, 45.25, 1.5, 10, 10, 10}));
        EXPECT_EQ(frames[0]->_timestamp, 1496318400.0);  // 2017-06-01 12:00:00 with TZ=UTC
        // Model, focal length and size make up the name; the make (DJI) is not part of it.
        EXPECT_EQ(frames[0]->_cameraName, "FC6310_8.8_64x48_64_48");
        const Tarnel::GImage picture = frames[0]->image(0, 0);
        EXPECT_EQ(picture.cols, 64);
        EXPECT_EQ(picture.rows, 48);
        EXPECT_EQ(picture.type, std::string(kind) == "raw" ? 16 : 24);

        const SPtr<OrvaneFrame>& untagged = frames[1];
        EXPECT_EQ(untagged->GPSNum(), 0);
        // The same slot holds 5 for the tagged photo.
        EXPECT_EQ(untagged->_gpsAttitude[3], 1000000);
        Point3d attitude;
        // A photo without attitude tags still answers one: straight down, with no yaw or roll.
        ASSERT_TRUE(untagged->pitchYawRoll(attitude, 0));
        EXPECT_EQ(attitude.x, -90);
        EXPECT_EQ(attitude.y, 0);
        EXPECT_EQ(attitude.z, 0);
    }
}

TEST(SenderFolder, SkipsAPhotoTooLargeForTheReceiver)
{
    const std::string folder = tempDir() + "/large";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // A sender that takes less than a receiver: 200 x 150 x 3 bytes of raw
    // RGB is above its limit, the 64 x 48 photos are below it.
    makePhoto(folder + "/a.jpg", "");
    // As raw RGB this is 90000 bytes against the limit of 50000, while a 64 x 48 photo is 9216.
    QImage large(200, 150, QImage::Format_RGB32);
    large.fill(QColor(10, 20, 30));
    ASSERT_TRUE(large.save(QString::fromStdString(folder + "/b.jpg"), "JPEG"));
    // Named to come after the large one, so its arrival as the second frame shows that the sender
    // went on after the skip.
    makePhoto(folder + "/c.jpg", "");

    const int port = orvane::test::startFrameSender(
        FRAMESENDER_PROGRAM, "--kind raw --max-payload 50000 --folder '" + folder + "'");
    ASSERT_NE(port, 0);
    orvane::test::FrameCollector collector;
    DatasetNetwork dataset;
    dataset.setObjectHandle(&collector);
    ASSERT_TRUE(dataset.open(orvane::test::writeNetworkProject(std::uint16_t(port))));
    const auto frames = collector.waitFor(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1]->image(0, 0).cols, 64);
    // The log must name the skipped photo. By now the sender is past it, since the frame after it
    // has arrived.
    EXPECT_NE(orvane::test::readFile(tempDir() + "/sender.log").find("b.jpg"), std::string::npos);
}
