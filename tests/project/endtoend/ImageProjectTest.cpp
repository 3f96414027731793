// A folder of drone photos the way a user takes it through the program: the
// wizard reads the image list and saves a new project, the window opens the
// saved file, runs it with the stand-in engine to the end and exports the
// point cloud and the ortho image. The photos are tagged by exiftool.

#include "framework/core/GEvent.h"
#include "project/dataset/DatasetImages.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "tests/project/dataset/TaggedJpeg.h"
#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/TestEnv.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

using orvane::test::haveProgram;
using orvane::test::makeTaggedJpeg;
using orvane::test::readFile;
using orvane::test::runCommand;
using orvane::test::tempDir;
using orvane::test::writeFile;

namespace {

// The run test waits until this line has come once, then expects it as the last one, after the
// progress lines.
const std::string stopLine = "MainWindow System Stop";

// One photo's tags, which serve both to write the file and to work out what must be read back. An
// empty xmpTime leaves the XMP Timestamp out.
struct Photo {
    std::string file;
    double latitude;
    std::string time;      // EXIF ModifyDate
    std::string xmpTime;   // XMP Timestamp, which wins over the date
};

// A short nadir track northwards, 33 m between shots, 100 m above ground.
const std::vector<Photo> photos = {
    {"DJI_0001.JPG", 22.5, "2017:06:01 12:00:00", ""},
    {"DJI_0002.JPG", 22.5003, "2017:06:01 12:00:02", "1496318402.125"},
    {"DJI_0003.JPG", 22.5006, "2017:06:01 12:00:04", ""},
};
const double longitude = 113.9;
// The camera's name begins with a digit: not an XML name as it stands.
const std::string model = "2K Cam";

// Frames keep the dataset's order, so index i belongs to photos[i]. A frame of another type would
// become null in the list, and a failed read only records a failure here, so callers check the
// size before they index.
std::vector<SPtr<OrvaneFrame>> framesOf(OrvaneProject& project)
{
    std::vector<SPtr<Tarnel::MapFrame>> all;
    EXPECT_TRUE(project.dataset() && project.dataset()->frames(all));
    std::vector<SPtr<OrvaneFrame>> frames;
    for (const auto& frame : all)
        frames.push_back(std::dynamic_pointer_cast<OrvaneFrame>(frame));
    return frames;
}

// Compares red, green and blue one by one and ignores alpha. The tolerance is needed because JPEG
// coding and scaling shift colours by a few steps.
bool near(QRgb pixel, const QColor& colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Each test starts from a new folder of tagged photos and a list file naming them. The project
// itself is written only by createWithWizard(), which must run before anything opens projectFile.
class ImageProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveProgram("exiftool"))
            GTEST_SKIP() << "exiftool is needed to tag the photos (scripts/install-deps.sh)";
        // mkdir fails on a folder that exists already, so files left from another run cannot mix
        // with these.
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((folder + "/images").c_str(), 0755), 0);
        std::string list;
        for (const Photo& photo : photos) {
            std::ostringstream tags;
            // Seventeen significant digits carry a double through text without loss; the stream's
            // default of six would round finer coordinates.
            tags.precision(17);
            // The model and the date contain spaces, so the shell needs the quotes around those
            // arguments.
            tags << "-Make=DJI '-Model=" << model << "' -FocalLength=8.8 -ExifImageWidth=320 -ExifImageHeight=240"
                 << " '-ModifyDate=" << photo.time << "' -GPSLatitude=" << photo.latitude
                 << " -GPSLatitudeRef=N -GPSLongitude=" << longitude
                 << " -GPSLongitudeRef=E -GPSAltitude=180.25 -GPSAltitudeRef=0";
            std::string xmp = "xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" "
                              "drone-dji:GimbalPitchDegree=\"-90\" drone-dji:GimbalYawDegree=\"+0.5\" "
                              "drone-dji:GimbalRollDegree=\"0\" drone-dji:RelativeAltitude=\"+100.25\" "
                              "CameraParameters=\"[320 240 300 300 160 120]\"";
            if (!photo.xmpTime.empty())
                xmp += " Timestamp=\"" + photo.xmpTime + "\"";
            makeTaggedJpeg(folder + "/images/" + photo.file, 320, 240, tags.str(), xmp);
            // One path a line, in the order of `photos`; the tests rely on this order when they
            // compare frames by index.
            list += folder + "/images/" + photo.file + "\n";
        }
        writeFile(listFile, list);
    }

    // What the new-project wizard does with the list: load it, fill a new
    // project, save it to its default file and note that file.
    void createWithWizard()
    {
        auto dataset = std::make_shared<DatasetImages>();
        ASSERT_TRUE(dataset->open(listFile));
        created.setDataset(dataset);
        // Name and folder have to be set before the save: given an empty file name, it writes
        // site.orv inside the folder, which is where projectFile points.
        created.projectName() = "site";
        created.projectFolder() = folder;
        created.projectType() = "Images";
        ASSERT_TRUE(created.save(""));
        created.config().Insert("ProjectFile", projectFile);
    }

    // Members are initialised in the order they are declared, so the folder must stay above
    // projectFile, which is built from it.
    const std::string folder = tempDir() + "/site";
    const std::string listFile = tempDir() + "/flight.imgs";
    const std::string projectFile = folder + "/site.orv";
    OrvaneProject created;
};

TEST_F(ImageProject, SavedByTheWizardOpensWithTheSameFrames)
{
    createWithWizard();
    ASSERT_TRUE(created.hasProjectFile());

    // A second object, so that what it holds can only have come from the file.
    OrvaneProject opened;
    ASSERT_TRUE(opened.open(projectFile));
    EXPECT_EQ(opened.projectName(), "site");
    EXPECT_EQ(opened.projectFolder(), folder);
    EXPECT_EQ(opened.projectType(), "Images");

    const auto before = framesOf(created);
    const auto after = framesOf(opened);
    ASSERT_EQ(before.size(), photos.size());
    ASSERT_EQ(after.size(), photos.size());
    for (size_t i = 0; i < photos.size(); ++i) {
        SCOPED_TRACE(photos[i].file);
        const OrvaneFrame& original = *before[i];
        const OrvaneFrame& reread = *after[i];
        // The tags arrived in the first place...
        const GpsAttitudeVector expected = {longitude, photos[i].latitude, 180.25, 5, 5, 10, 100.25, 10, -90, 0.5, 0,
                                            1, 10, 1};
        // Longitude comes before latitude. From the XMP come the relative altitude 100.25 and the
        // gimbal's pitch -90, yaw 0.5 and roll 0. EXIF stores an angle as fractions of degrees,
        // minutes and seconds, so the comparison below allows a small difference.
        ASSERT_EQ(original._gpsAttitude.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(original._gpsAttitude[k], expected[k], 1e-7) << "element " << k;
        // 1496318400 is 12:00:00 UTC on the photos' day, and each photo adds 2 seconds, so the
        // third gives 1496318404. The second has an XMP time, 0.125 s later than its date; an
        // eighth is exact in binary, so plain equality works.
        EXPECT_EQ(original._timestamp, photos[i].xmpTime.empty() ? 1496318400.0 + 2 * i : 1496318402.125);
        // The space in the model turns into an underscore; the focal length and the picture size
        // follow.
        EXPECT_EQ(original._cameraName, "2K_Cam_8.8_320x240");
        // ...and the file keeps every digit of them.
        EXPECT_EQ(reread._id, i);
        EXPECT_EQ(reread._imagePath, folder + "/images/" + photos[i].file);
        // Compared without tolerance: the project file has to write enough digits to give back the
        // very same doubles.
        EXPECT_EQ(reread._timestamp, original._timestamp);
        EXPECT_EQ(reread._gpsAttitude, original._gpsAttitude);
        EXPECT_EQ(reread._cameraName, original._cameraName);
        ASSERT_TRUE(reread._camera.isValid());
        EXPECT_EQ(reread._camera.type(), original._camera.type());
        EXPECT_EQ(reread._camera.parameters(), (std::vector<double>{320, 240, 300, 300, 160, 120}));

        // The 320x240 photo comes back 128 wide, and 128 * 240 / 320 = 96 rows keeps its shape.
        const Tarnel::GImage thumbnail = after[i]->image(1, 0);
        ASSERT_EQ(thumbnail.cols, 128);
        ASSERT_EQ(thumbnail.rows, 96);
        ASSERT_EQ(thumbnail.type, 24);
        // QImage only wraps the thumbnail's memory, four bytes a pixel, so the thumbnail must
        // outlive it. Pixel (64, 48) is the middle of the picture.
        const QImage shown(thumbnail.data, thumbnail.cols, thumbnail.rows, QImage::Format_RGB32);
        EXPECT_TRUE(near(shown.pixel(64, 48), QColor(40, 120, 200), 6)) << std::hex << shown.pixel(64, 48);
    }
    EXPECT_NE(readFile(projectFile).find("image=\"./images/DJI_0001.JPG\""), std::string::npos)
        << "photos inside the project folder are stored relative to it";

    // Saving the opened project again with the empty name goes back to its
    // own file and keeps it readable.
    opened.projectName() = "renamed";
    ASSERT_TRUE(opened.save(""));
    OrvaneProject again;
    ASSERT_TRUE(again.open(projectFile));
    EXPECT_EQ(again.projectName(), "renamed");
    EXPECT_EQ(framesOf(again).size(), photos.size());
}

TEST_F(ImageProject, MovedFolderOpensInItsNewPlace)
{
    createWithWizard();
    {
        OrvaneProject opened;  // the defaults it adds are saved with it
        ASSERT_TRUE(opened.open(projectFile));
        ASSERT_TRUE(opened.save(""));
    }
    const std::string moved = tempDir() + "/moved";
    // The inner block has ended, so the project that wrote the file is gone before its folder
    // changes name.
    ASSERT_EQ(std::rename(folder.c_str(), moved.c_str()), 0);

    OrvaneProject project;
    ASSERT_TRUE(project.open(moved + "/site.orv"));
    // The file was saved while the folder had its old name, so the project has to take its folder
    // from where it was opened.
    EXPECT_EQ(project.projectFolder(), moved);
    const auto frames = framesOf(project);
    ASSERT_EQ(frames.size(), photos.size());
    EXPECT_EQ(frames[0]->_imagePath, moved + "/images/" + photos[0].file);
    EXPECT_EQ(frames[0]->image(1, 0).cols, 128);
    EXPECT_EQ(project.config().GetString("Tessara.CacheFolder", ""), moved + "/tessara/tilecache");
    struct stat info;
    // Checked last, after opening the project and loading a picture have had their chance to
    // create folders.
    EXPECT_NE(::stat(folder.c_str(), &info), 0) << "nothing is made in the old place";
}

TEST_F(ImageProject, RunsToTheEndAndExportsItsResults)
{
    createWithWizard();
    findStandInEngine();
    WindowCommands window;
    // Declared before the project, so it is destroyed after it and the pointer handed over below
    // stays valid for the project's whole life.
    RecordingHandle receiver;
    OrvaneProject project;
    project.setObjectHandle(&receiver);
    ASSERT_TRUE(project.open(projectFile));
    const std::string record = tempDir() + "/engine-calls.txt";
    // Set before start(), so the record covers the run from its first frame.
    Tarnel::Config::Instance().Insert("OrvaneSDK.RecordFile", record);

    project.start();
    ASSERT_TRUE(eventually([&] { return window.count(stopLine) == 1; }));
    project.stop();
    // Three photos make steps of a third, printed with six decimals: one line after each photo,
    // then the stop line.
    EXPECT_EQ(window.lines(), (std::vector<std::string>{
                                  "MainWindow Progress.SetPercent 0.333333",
                                  "MainWindow Progress.SetPercent 0.666667",
                                  "MainWindow Progress.SetPercent 1.000000",
                                  stopLine,
                              }));

    // The engine hands its results over from threads of its own.
    const auto count = [&](auto kind) {
        // `kind` returns a bool, which adds 0 or 1 for each object received.
        int n = 0;
        for (const auto& object : receiver.received())
            n += kind(object);
        return n;
    };
    const auto currentFrameEvents = [](const SPtr<Tarnel::GObject>& object) {
        return std::dynamic_pointer_cast<Tarnel::CurrentFrameEvent>(object) != nullptr;
    };
    // The stop line does not mean that the engine's threads have delivered everything, so the
    // counts below wait for one event per photo.
    ASSERT_TRUE(eventually([&] { return count(currentFrameEvents) == int(photos.size()); }));

    const auto projectFrames = framesOf(project);
    int ownFrames = 0, engineFrames = 0, maps = 0, mosaics = 0;
    for (const auto& object : receiver.received()) {
        // An OrvaneFrame is a MapFrame too, so it has to be tested first; the other way round the
        // project's own frames would count as the engine's.
        if (auto frame = std::dynamic_pointer_cast<OrvaneFrame>(object)) {
            // ownFrames is also the index of the next frame expected, and at() throws if more
            // frames arrive than the project has.
            EXPECT_EQ(frame, projectFrames.at(ownFrames)) << "the project's frames reach the window in order";
            ++ownFrames;
        } else if (auto engineFrame = std::dynamic_pointer_cast<Tarnel::MapFrame>(object)) {
            ++engineFrames;
            Point3d ecef;
            EXPECT_TRUE(engineFrame->ecef(ecef, 0));
            EXPECT_TRUE(engineFrame->camera(0).isValid());
        } else if (auto map = std::dynamic_pointer_cast<Tarnel::Map>(object)) {
            maps += map != nullptr;
        } else if (auto mosaic = std::dynamic_pointer_cast<Tarnel::TileManager>(object)) {
            mosaics += mosaic != nullptr;
        }
    }
    EXPECT_EQ(ownFrames, int(photos.size()));
    EXPECT_EQ(engineFrames, 2 * int(photos.size())) << "a \"CurrentFrame\" and one more per photo";
    EXPECT_GE(maps, int(photos.size()));
    EXPECT_GE(mosaics, int(photos.size()));
    const std::string calls = readFile(record);
    // One search for all three lines together proves the order and that no other call came between
    // them.
    EXPECT_NE(calls.find("processFrame 0\nprocessFrame 1\nprocessFrame 2\n"), std::string::npos) << calls;

    const std::string cloud = tempDir() + "/cloud.ply";
    ASSERT_TRUE(project.exportFile(cloud));
    std::istringstream ply(readFile(cloud));
    std::string line;
    std::getline(ply, line);
    EXPECT_EQ(line, "ply");
    std::getline(ply, line);
    EXPECT_EQ(line, "format ascii 1.0");
    std::getline(ply, line);
    // rfind with position 0 matches only at the start of the line. The prefix is 15 characters
    // long, so substr(15) leaves the vertex count.
    ASSERT_EQ(line.rfind("element vertex ", 0), 0u) << line;
    EXPECT_GT(std::stoi(line.substr(15)), 0);

    // exportFile is given nothing but the file name, so the same call has to produce both image
    // formats.
    for (const char* name : {"ortho.png", "ortho.tif"}) {
        SCOPED_TRACE(name);
        const std::string file = tempDir() + "/" + name;
        ASSERT_TRUE(project.exportFile(file));
        const QImage ortho(QString::fromStdString(file));
        ASSERT_FALSE(ortho.isNull());
        // With -s3 exiftool prints bare values, one a line, which gives a second reading of the
        // size to hold against Qt's.
        const auto probed = runCommand("exiftool -n -s3 -ImageWidth -ImageHeight '" + file + "'");
        EXPECT_EQ(probed.output, std::to_string(ortho.width()) + "\n" + std::to_string(ortho.height()) + "\n");
        // The photos' one colour, placed on the ground.
        int opaque = 0, photoColoured = 0;
        for (int y = 0; y < ortho.height(); ++y) {
            for (int x = 0; x < ortho.width(); ++x) {
                const QRgb pixel = ortho.pixel(x, y);
                // Only fully opaque pixels are judged; ground that no photo covers may stay
                // transparent.
                if (qAlpha(pixel) == 255) {
                    ++opaque;
                    photoColoured += near(pixel, QColor(40, 120, 200), 8);
                }
            }
        }
        EXPECT_GT(opaque, 0);
        // More than nine tenths must match, so 1000 opaque pixels need at least 901; the rest
        // leaves room for blended edges.
        EXPECT_GT(photoColoured, opaque * 9 / 10);
    }
}

}  // namespace
