// The mosaic against the truth: photos cut from a georeferenced synthetic
// orthophoto, flown in north-south and east-west lines, read as an image
// list and run through the engine; the exported ortho image must show every
// disc of the orthophoto where its world file says, in plain Web Mercator
// and in the China-offset tiling alike, nadir and oblique.

#include "tests/sdk/EngineTestSupport.h"
#include "tests/sdk/SyntheticSurvey.h"

#include "project/dataset/DatasetImages.h"
#include "tests/support/TestEnv.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvane::test {
namespace {

// Inside mainland China, where the offset tiling moves points by hundreds of
// metres.
constexpr double kLat = 30.52;
constexpr double kLng = 114.31;

struct TruthCase {
    const char* name;
    const char* coordinate;
    double pitch;
    double roll;
};

// Four north-south lines flown up and down, and one east-west line across.
std::vector<SurveyPhoto> flight(double pitch, double roll)
{
    std::vector<SurveyPhoto> photos;
    int line = 0;
    for (double east : {-24.0, -8.0, 8.0, 24.0}) {
        for (double north : {-15.0, 0.0, 15.0})
            photos.push_back({{east, line % 2 ? -north : north}, 25, pitch, line % 2 ? 180.0 : 0.0, roll});
        ++line;
    }
    for (double east : {-16.0, 0.0, 16.0})
        photos.push_back({{east, -6}, 25, pitch, 90, roll});
    return photos;
}

// The six numbers of a world file: pixel width, two rotations, pixel height
// (negative), and the centre of the top-left pixel.
std::vector<double> worldFile(const std::string& path)
{
    std::istringstream in(readFile(path));
    std::vector<double> values;
    double value;
    while (in >> value)
        values.push_back(value);
    return values;
}

struct Found {
    bool ok = false;
    double x = 0, y = 0;
};

// The centre of the bright disc near a pixel position, from the pixels of a
// window around it; only where the export is painted all over the window.
Found discNear(const QImage& image, double x, double y)
{
    constexpr int kWindow = 14;
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    if (cx - kWindow < 0 || cy - kWindow < 0 || cx + kWindow >= image.width() || cy + kWindow >= image.height())
        return {};
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int py = cy - kWindow; py <= cy + kWindow; ++py) {
        for (int px = cx - kWindow; px <= cx + kWindow; ++px) {
            const QRgb c = image.pixel(px, py);
            if (qAlpha(c) != 255)
                return {};
            if (std::min({qRed(c), qGreen(c), qBlue(c)}) > 200) {
                sumX += px + 0.5;
                sumY += py + 0.5;
                ++count;
            }
        }
    }
    if (count < 20)
        return {};
    return {true, sumX / count, sumY / count};
}

class OrthoTruth : public ::testing::TestWithParam<TruthCase> {};

TEST_P(OrthoTruth, ExportPlacesTheGroundWhereItIs)
{
    if (!haveProgram("exiftool") || !haveProgram("cs2cs"))
        GTEST_SKIP() << "exiftool and cs2cs (proj-bin) are needed";
    // Every photo's calibration, through the image reader's environment
    // fallback.
    ::setenv("CameraParameters", SyntheticSurvey::cameraParameters(), 1);
    const SyntheticSurvey survey(kLat, kLng, 50);
    const std::string folder = tempDir() + "/survey";
    std::filesystem::create_directories(folder);
    const std::vector<SurveyPhoto> photos = flight(GetParam().pitch, GetParam().roll);
    const std::vector<std::string> files = survey.writePhotos(photos, folder);
    ASSERT_EQ(files.size(), photos.size());
    {
        std::ofstream list(folder + "/flight.imgs");
        for (const std::string& file : files)
            list << file << '\n';
    }

    DatasetImages dataset;
    ASSERT_TRUE(dataset.open(folder + "/flight.imgs"));
    Tarnel::Config store;
    configureEngine(store, GetParam().coordinate, 21, 19);
    Collector collector;
    auto engine = startEngine(store, collector);
    ASSERT_NE(engine, nullptr);
    while (const SPtr<Tarnel::MapFrame> frame = dataset.grabFrame())
        engine->processFrame(frame);
    ASSERT_TRUE(collector.waitForCount(photos.size() * kResultsPerFrame));

    // No frame lost.
    std::vector<SPtr<Tarnel::MapFrame>> placed;
    collector.all<Tarnel::Map>().back()->frames(placed);
    EXPECT_EQ(placed.size(), photos.size());

    const std::string ortho = folder + "/ortho.tif";
    ASSERT_TRUE(collector.all<Tarnel::TileManager>().back()->save(ortho));
    const QImage image(QString::fromStdString(ortho));
    ASSERT_FALSE(image.isNull());
    const std::vector<double> world = worldFile(folder + "/ortho.tfw");
    ASSERT_EQ(world.size(), 6u);
    ASSERT_EQ(world[1], 0);
    ASSERT_EQ(world[2], 0);

    // Where each disc must be, in export pixels, through the world file.
    const auto truth = survey.project(survey.markers(), "EPSG:3857");
    ASSERT_EQ(truth.size(), survey.markers().size());
    std::vector<double> errors;
    std::vector<std::pair<Found, Found>> pairs;  // measured, expected
    for (const auto& mercator : truth) {
        const Found expected{true, (mercator.x - world[4]) / world[0] + 0.5, (mercator.y - world[5]) / world[3] + 0.5};
        const Found measured = discNear(image, expected.x, expected.y);
        if (!measured.ok)
            continue;
        errors.push_back(std::hypot(measured.x - expected.x, measured.y - expected.y));
        pairs.push_back({measured, expected});
    }
    ASSERT_GE(errors.size(), truth.size() * 9 / 10) << "discs found where the world file puts them";

    std::vector<double> sorted = errors;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    // Web Mercator metres shrink by the cosine of the latitude on the ground.
    const double groundMetresPerPixel = world[0] * std::cos(kLat * M_PI / 180);
    EXPECT_LT(median, 1.0) << "median placement error " << median * groundMetresPerPixel << " m";
    EXPECT_LT(sorted.back(), 3.0) << "worst placement error " << sorted.back() * groundMetresPerPixel << " m";

    // Scale: the least-squares factor between the measured and the true
    // positions about their centres.
    double mx = 0, my = 0, ex = 0, ey = 0;
    for (const auto& [m, e] : pairs) {
        mx += m.x / pairs.size();
        my += m.y / pairs.size();
        ex += e.x / pairs.size();
        ey += e.y / pairs.size();
    }
    double product = 0, square = 0;
    for (const auto& [m, e] : pairs) {
        product += (m.x - mx) * (e.x - ex) + (m.y - my) * (e.y - ey);
        square += (e.x - ex) * (e.x - ex) + (e.y - ey) * (e.y - ey);
    }
    EXPECT_NEAR(product / square, 1.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrthoTruth,
                         ::testing::Values(TruthCase{"WebMercatorNadir", "GPS", -90, 0},
                                           TruthCase{"WebMercatorOblique", "GPS", -80, 5},
                                           TruthCase{"ChinaOffsetNadir", "GCJ", -90, 0},
                                           TruthCase{"ChinaOffsetOblique", "GCJ", -80, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::test
