// The sample-survey generator, run as a user runs it. exiftool reads the
// photos' tags back and PROJ's geod measures distances on the ellipsoid;
// the program's own reader and project library must agree with them.

#include "framework/camera/Camera.h"
#include "framework/config/Config.h"
#include "project/exif/ExifReader.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace orvane::test;

namespace {

// The camera every photo of a 320 x 240 survey is taken with.
const std::string kCamera = "OrvSim_4.5_320x240";

struct Survey {
    std::string folder;
    std::vector<std::string> photos;  // DJI_0001.jpg, ... in flight order
    QJsonArray tags;                  // exiftool's reading, one object per photo, same order
};

// Runs the generator into `folder` with the given options and reads its
// photos' tags with exiftool.
Survey generate(const std::string& folder, const std::string& options, int count)
{
    Survey survey;
    survey.folder = folder;
    const CommandResult run = runCommand(std::string(SAMPLESURVEY_PROGRAM) + " --out '" + folder + "' --count " +
                                         std::to_string(count) + " " + options + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/DJI_%04d.jpg", i);
        survey.photos.push_back(folder + name);
    }
    const CommandResult read = runCommand("exiftool -j -n -G1 '" + folder + "'/DJI_*.jpg");
    EXPECT_EQ(read.exitCode, 0);
    survey.tags = QJsonDocument::fromJson(QByteArray::fromStdString(read.output)).array();
    EXPECT_EQ(survey.tags.size(), count) << read.output;
    return survey;
}

double tag(const QJsonArray& tags, int photo, const char* name)
{
    const QJsonValue value = tags[photo].toObject().value(name);
    EXPECT_TRUE(value.isDouble()) << "photo " << photo << " has no number " << name;
    return value.toDouble();
}

// Distances on the WGS-84 ellipsoid between pairs of (latitude, longitude).
std::vector<double> geodesicDistances(const std::vector<std::vector<double>>& pairs)
{
    std::ostringstream lines;
    lines.precision(12);
    for (const std::vector<double>& p : pairs)
        lines << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << p[3] << '\n';
    writeFile(tempDir() + "/geod-input.txt", lines.str());
    const CommandResult result = runCommand("geod +ellps=WGS84 -I -f %.9f < '" + tempDir() + "/geod-input.txt'");
    EXPECT_EQ(result.exitCode, 0);
    std::istringstream in(result.output);
    std::vector<double> distances;
    double forward, back, distance;
    while (in >> forward >> back >> distance)
        distances.push_back(distance);
    EXPECT_EQ(distances.size(), pairs.size()) << result.output;
    return distances;
}

std::vector<double> latLon(const QJsonArray& tags, int photo)
{
    return {tag(tags, photo, "Composite:GPSLatitude"), tag(tags, photo, "Composite:GPSLongitude")};
}

class SampleSurveyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveProgram("exiftool") || !haveProgram("geod"))
            GTEST_SKIP() << "needs exiftool and PROJ's geod as the oracle";
    }
};

TEST_F(SampleSurveyTest, TagsAsADjiDroneWritesThemReadAlikeByExiftoolAndTheProgram)
{
    // South of the equator and west of Greenwich, so both signs are tried.
    const Survey survey = generate(tempDir() + "/survey",
                                   "--size 320x240 --height 50 --lat -33.5 --lon -70.25 --ground 20 --seed 3", 6);
    ASSERT_EQ(survey.tags.size(), 6);
    const std::vector<double> centre = {-33.5, -70.25};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("photo " + std::to_string(i + 1));
        const QJsonObject tags = survey.tags[i].toObject();
        EXPECT_EQ(tags.value("IFD0:Make").toString(), "DJI");
        EXPECT_EQ(tags.value("IFD0:Model").toString(), "OrvSim");
        EXPECT_DOUBLE_EQ(tag(survey.tags, i, "ExifIFD:FocalLength"), 4.5);
        EXPECT_EQ(tag(survey.tags, i, "ExifIFD:ExifImageWidth"), 320);
        EXPECT_EQ(tag(survey.tags, i, "ExifIFD:ExifImageHeight"), 240);
        EXPECT_EQ(tag(survey.tags, i, "File:ImageWidth"), 320);
        EXPECT_EQ(tags.value("GPS:GPSLatitudeRef").toString(), "S");
        EXPECT_EQ(tags.value("GPS:GPSLongitudeRef").toString(), "W");
        const double height = tag(survey.tags, i, "XMP-drone-dji:RelativeAltitude");
        EXPECT_NEAR(height, 50, 1);
        EXPECT_NEAR(tag(survey.tags, i, "GPS:GPSAltitude"), 20 + height, 0.01);
        const double pitch = tag(survey.tags, i, "XMP-drone-dji:GimbalPitchDegree");
        EXPECT_GE(pitch, -90);
        EXPECT_LE(pitch, -89);
        EXPECT_NEAR(std::abs(tag(survey.tags, i, "XMP-drone-dji:GimbalYawDegree")), 90, 1);
        EXPECT_NEAR(tag(survey.tags, i, "XMP-drone-dji:GimbalRollDegree"), 0, 1);

        // The program's own reader finds the same values.
        Tarnel::Config store;
        EXPECT_EQ(ExifReader().readExifFile(survey.photos[i], store), ExifReader::Success);
        EXPECT_NEAR(store.GetDouble("Latitude"), tag(survey.tags, i, "Composite:GPSLatitude"), 1e-9);
        EXPECT_NEAR(store.GetDouble("Longitude"), tag(survey.tags, i, "Composite:GPSLongitude"), 1e-9);
        EXPECT_NEAR(store.GetDouble("Altitude"), tag(survey.tags, i, "GPS:GPSAltitude"), 1e-9);
        EXPECT_DOUBLE_EQ(store.GetDouble("RelativeAltitude"), height);
        EXPECT_DOUBLE_EQ(store.GetDouble("CameraPitch"), pitch);
        EXPECT_DOUBLE_EQ(store.GetDouble("CameraYaw"), tag(survey.tags, i, "XMP-drone-dji:GimbalYawDegree"));
        EXPECT_EQ(store.GetString("CameraName"), kCamera);
        EXPECT_EQ(store.GetString("DateTime"), tags.value("IFD0:ModifyDate").toString().toStdString());
    }
    // Every photo lies within the small block around the chosen centre, and
    // the camera's clock moves on from photo to photo.
    std::vector<std::vector<double>> pairs;
    for (int i = 0; i < 6; ++i) {
        const std::vector<double> at = latLon(survey.tags, i);
        pairs.push_back({centre[0], centre[1], at[0], at[1]});
    }
    for (double distance : geodesicDistances(pairs))
        EXPECT_LT(distance, 60);
    for (int i = 1; i < 6; ++i)
        EXPECT_GT(survey.tags[i].toObject().value("ExifIFD:DateTimeOriginal").toString(),
                  survey.tags[i - 1].toObject().value("ExifIFD:DateTimeOriginal").toString());
}

TEST_F(SampleSurveyTest, CalibrationFilesAndProjectGiveEveryFrameTheCamera)
{
    const std::string calib = tempDir() + "/calib";
    const std::string projectFile = tempDir() + "/Field/Field.orv";
    const Survey survey = generate(tempDir() + "/Field/images",
                                   "--size 320x240 --calib '" + calib + "' --project '" + projectFile + "'", 5);

    const std::vector<double> expected = {320, 240, 256, 256, 160, 120};
    // The file the wizard looks up by the photos' camera name, and the one a
    // live project looks up for the same photos streamed by the frame
    // sender (camera name, width and height).
    for (const std::string& name : {kCamera, kCamera + "_320_240"}) {
        Tarnel::Config file;
        ASSERT_TRUE(file.ParseFile(calib + "/" + name + ".cam")) << name;
        const std::optional<std::string> text = file.Text(name + ".Paraments");
        ASSERT_TRUE(text) << name;
        const Tarnel::Camera camera{VecParament<double>(*text)};
        EXPECT_TRUE(camera.isValid());
        EXPECT_EQ(camera.parameters(), expected);
    }

    // The project's files are Qt objects: the program has its application
    // object by then, which also owns the main thread's Qt record.
    int argc = 1;
    char name[] = "test_samplesurvey";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);
    OrvaneProject project;
    ASSERT_TRUE(project.open(projectFile));
    EXPECT_EQ(project.projectType(), "Images");
    EXPECT_EQ(project.projectName(), "Field");
    std::vector<SPtr<OrvaneFrame>> frames;
    ASSERT_TRUE(project.frames(frames));
    ASSERT_EQ(frames.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(frames[i]->_imagePath, survey.photos[i]);
        EXPECT_EQ(frames[i]->camera(0).parameters(), expected);
        Point3d lonLatAlt;
        ASSERT_TRUE(frames[i]->lonLatAlt(lonLatAlt, 0));
        EXPECT_NEAR(lonLatAlt.y, tag(survey.tags, i, "Composite:GPSLatitude"), 1e-9);
        EXPECT_NEAR(lonLatAlt.x, tag(survey.tags, i, "Composite:GPSLongitude"), 1e-9);
        Point2d height;
        ASSERT_TRUE(frames[i]->height(height, 0));
        EXPECT_DOUBLE_EQ(height.x, tag(survey.tags, i, "XMP-drone-dji:RelativeAltitude"));
        Point3d attitude;
        ASSERT_TRUE(frames[i]->pitchYawRoll(attitude, 0));
        EXPECT_DOUBLE_EQ(attitude.x, tag(survey.tags, i, "XMP-drone-dji:GimbalPitchDegree"));
    }
}

TEST_F(SampleSurveyTest, TheSeedDecidesThePhotos)
{
    const std::string options = "--size 200x150 --height 40";
    const Survey first = generate(tempDir() + "/a", options + " --seed 11", 3);
    const Survey again = generate(tempDir() + "/b", options + " --seed 11", 3);
    const Survey other = generate(tempDir() + "/c", options + " --seed 12", 3);
    for (int i = 0; i < 3; ++i) {
        const std::string bytes = readFile(first.photos[i]);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, readFile(again.photos[i])) << "photo " << i + 1;
        EXPECT_NE(QImage(QString::fromStdString(first.photos[i])), QImage(QString::fromStdString(other.photos[i])))
            << "photo " << i + 1;
    }
}

// Mean absolute difference of the grey levels where `b`, moved down by
// `rows` and right by `columns`, lies over `a`.
double differenceAt(const QImage& a, const QImage& b, int rows, int columns)
{
    double sum = 0;
    long count = 0;
    for (int y = std::max(0, rows); y < std::min(a.height(), b.height() + rows); y += 2) {
        for (int x = std::max(0, columns); x < std::min(a.width(), b.width() + columns); x += 2) {
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x - columns, y - rows)));
            ++count;
        }
    }
    return count ? sum / double(count) : 1e9;
}

TEST_F(SampleSurveyTest, NeighbouringPhotosOverlapAsAskedAndShowTheSameGround)
{
    // No wobble: the gimbal looks straight down along the line, so one photo
    // is the next one moved up or down.
    const int width = 400, height = 300;
    const double flightHeight = 60, overlap = 0.75, sidelap = 0.6;
    const Survey survey = generate(tempDir() + "/s",
                                   "--size 400x300 --height 60 --overlap 0.75 --sidelap 0.6 --wobble 0 --seed 5", 8);
    ASSERT_EQ(survey.tags.size(), 8);
    // Eight photos of this camera make two lines of four: the first flown
    // east (yaw 90), the second back west.
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(tag(survey.tags, i, "XMP-drone-dji:GimbalYawDegree"), i < 4 ? 90 : -90);

    const double focal = 0.8 * width;  // from the camera's calibration
    const double along = flightHeight * height / focal, across = flightHeight * width / focal;
    std::vector<std::vector<double>> pairs;
    for (int i = 0; i + 1 < 4; ++i) {
        const std::vector<double> a = latLon(survey.tags, i), b = latLon(survey.tags, i + 1);
        pairs.push_back({a[0], a[1], b[0], b[1]});
    }
    // The second line runs back: its last photo lies beside the first.
    for (int i = 0; i < 4; ++i) {
        const std::vector<double> a = latLon(survey.tags, i), b = latLon(survey.tags, 7 - i);
        pairs.push_back({a[0], a[1], b[0], b[1]});
    }
    const std::vector<double> distances = geodesicDistances(pairs);
    ASSERT_EQ(distances.size(), 7u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(1 - distances[i] / along, overlap, 0.005) << "photos " << i + 1 << " and " << i + 2;
    for (int i = 3; i < 7; ++i)
        EXPECT_NEAR(1 - distances[i] / across, sidelap, 0.005) << "lines at photo " << i - 2;

    // Flying east with the picture's top ahead, the ground moves down the
    // picture from one photo to the next: the next photo, moved up by the
    // spacing in pixels, lies over this one.
    for (int i = 0; i + 1 < 4; ++i) {
        SCOPED_TRACE("photos " + std::to_string(i + 1) + " and " + std::to_string(i + 2));
        const QImage a(QString::fromStdString(survey.photos[i]));
        const QImage b(QString::fromStdString(survey.photos[i + 1]));
        ASSERT_FALSE(a.isNull());
        ASSERT_FALSE(b.isNull());
        const int expected = int(std::lround(distances[i] * focal / flightHeight));
        int bestRows = 0, bestColumns = 0;
        double best = 1e9;
        for (int rows = expected / 2; rows <= expected * 3 / 2; ++rows) {
            for (int columns = -4; columns <= 4; ++columns) {
                const double difference = differenceAt(a, b, -rows, columns);
                if (difference < best) {
                    best = difference;
                    bestRows = rows;
                    bestColumns = columns;
                }
            }
        }
        EXPECT_NEAR(bestRows, expected, 1);
        EXPECT_NEAR(bestColumns, 0, 1);
        // Only the JPEG's loss tells the overlapping ground apart.
        EXPECT_LT(best, 5);
        EXPECT_GT(differenceAt(a, b, 0, 0), 4 * best);
    }
}

TEST(SampleSurveyOptionsTest, RefusesValuesOutOfRangeAndWritesNothing)
{
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--overlap 0.99", "--overlap takes a number from 0 to 0.95"},
        {"--height ten", "--height takes a number"},
        {"--size 640", "--size is WxH"},
        {"--count 0", "--count takes a number from 1"},
        {"--quality 101", "--quality takes a number from 1 to 100"},
        {"--lat 91", "--lat takes a number from -85 to 85"},
        {"--seed -1", "--seed takes a whole number"},
        {"stray", "unexpected argument stray"},
    };
    for (const auto& c : cases) {
        const std::string folder = tempDir() + "/refused";
        const CommandResult run = runCommand(std::string(SAMPLESURVEY_PROGRAM) + " --out '" + folder + "' " +
                                             c.arguments + " 2>&1");
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << ": " << run.output;
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder))) << c.arguments;
    }
}

}  // namespace
