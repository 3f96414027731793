#include "tests/sdk/EngineTestSupport.h"

#include "framework/core/Tile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::test {
namespace {

constexpr int kZoom = 19;

// The north-west corner of a web-map tile, from the tiling's own definition.
void tileCorner(int x, int y, int zoom, double& lat, double& lng)
{
    const double n = std::ldexp(1.0, zoom);
    lng = x / n * 360.0 - 180.0;
    lat = std::atan(std::sinh(M_PI * (1 - 2 * y / n))) * 180 / M_PI;
}

// WGS-84 to GCJ-02 in its commonly published form.
void toGcj(double lat, double lng, double& gLat, double& gLng)
{
    const double a = 6378245.0, ee = 0.00669342162296594323;
    const double x = lng - 105.0, y = lat - 35.0;
    double dLat = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    dLat += (20.0 * std::sin(6.0 * x * M_PI) + 20.0 * std::sin(2.0 * x * M_PI)) * 2.0 / 3.0;
    dLat += (20.0 * std::sin(y * M_PI) + 40.0 * std::sin(y / 3.0 * M_PI)) * 2.0 / 3.0;
    dLat += (160.0 * std::sin(y / 12.0 * M_PI) + 320 * std::sin(y * M_PI / 30.0)) * 2.0 / 3.0;
    double dLng = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    dLng += (20.0 * std::sin(6.0 * x * M_PI) + 20.0 * std::sin(2.0 * x * M_PI)) * 2.0 / 3.0;
    dLng += (20.0 * std::sin(x * M_PI) + 40.0 * std::sin(x / 3.0 * M_PI)) * 2.0 / 3.0;
    dLng += (150.0 * std::sin(x / 12.0 * M_PI) + 300.0 * std::sin(x / 30.0 * M_PI)) * 2.0 / 3.0;
    const double radLat = lat / 180.0 * M_PI;
    const double magic = 1 - ee * std::sin(radLat) * std::sin(radLat);
    const double sqrtMagic = std::sqrt(magic);
    gLat = lat + (dLat * 180.0) / ((a * (1 - ee)) / (magic * sqrtMagic) * M_PI);
    gLng = lng + (dLng * 180.0) / (a / sqrtMagic * std::cos(radLat) * M_PI);
}

struct NumberingCase {
    const char* coordinate;
    bool chinaOffset;
};

class TileNumbering : public ::testing::TestWithParam<NumberingCase> {};

// A camera right above a tile corner sees its four quarters land in the four
// tiles that meet there, each in the corner next to that point.
TEST_P(TileNumbering, PictureQuartersMeetAtTheTileCornerBelowTheCamera)
{
    const auto [x, y] = webMercatorTile(39.9, 116.4, kZoom);
    double lat, lng;
    tileCorner(x, y, kZoom, lat, lng);
    if (GetParam().chinaOffset) {
        // The WGS-84 point that the offset moves onto the corner.
        const double cornerLat = lat, cornerLng = lng;
        for (int i = 0; i < 10; ++i) {
            double gLat, gLng;
            toGcj(lat, lng, gLat, gLng);
            lat -= gLat - cornerLat;
            lng -= gLng - cornerLng;
        }
    }

    Tarnel::Config store;
    configureEngine(store, GetParam().coordinate, kZoom, kZoom - 1);
    Collector collector;
    auto engine = startEngine(store, collector);
    ASSERT_NE(engine, nullptr);
    engine->processFrame(nadirFrame(1, lat, lng, 50));
    ASSERT_TRUE(collector.waitForCount(kResultsPerFrame));
    auto mosaic = collector.all<Tarnel::TileManager>().at(0);
    EXPECT_EQ(mosaic->maxZoomLevel(), kZoom);

    // Five pixels (about a metre) in from the corner on every side.
    const struct {
        int tx, ty, px, py;
        Rgba colour;
    } expected[] = {{x - 1, y - 1, 250, 250, kRed},
                    {x, y - 1, 5, 250, kBlue},
                    {x - 1, y, 250, 5, kGreen},
                    {x, y, 5, 5, kYellow}};
    for (const auto& e : expected) {
        auto tile = mosaic->tile(e.tx, e.ty, kZoom);
        ASSERT_NE(tile, nullptr) << e.tx << "," << e.ty;
        const Tarnel::GImage pixels = tile->image();
        ASSERT_EQ(pixels.type, 24);
        ASSERT_EQ(pixels.cols, 256);
        EXPECT_EQ(pixelAt(pixels, e.px, e.py), e.colour) << e.tx << "," << e.ty;
        // The coarser level holds the same place, reduced.
        auto parent = mosaic->tile(e.tx / 2, e.ty / 2, kZoom - 1);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(pixelAt(parent->image(), (e.tx % 2) * 128 + e.px / 2, (e.ty % 2) * 128 + e.py / 2), e.colour);
    }
    EXPECT_EQ(mosaic->tile(x + 5, y + 5, kZoom), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Coordinates, TileNumbering,
                         ::testing::Values(NumberingCase{"GPS", false}, NumberingCase{"GCJ", true}),
                         [](const auto& info) { return std::string(info.param.coordinate); });

// Finer levels than any base map would overflow the world's pixel numbers
// and cut one picture into millions of tiles.
TEST(TileLevels, ZoomPastTheFinestLevelIsHeldAtIt)
{
    Tarnel::Config store;
    configureEngine(store, "GPS", 30, 20);
    Collector collector;
    auto engine = startEngine(store, collector);
    ASSERT_NE(engine, nullptr);
    engine->processFrame(nadirFrame(1, 39.9, 116.4, 50));
    ASSERT_TRUE(collector.waitForCount(kResultsPerFrame));
    auto mosaic = collector.all<Tarnel::TileManager>().at(0);
    EXPECT_EQ(mosaic->maxZoomLevel(), 21);
    const auto [x, y] = webMercatorTile(39.9, 116.4, 21);
    EXPECT_NE(mosaic->tile(x, y, 21), nullptr);
}

}  // namespace
}  // namespace orvane::test
