/*
 * Checks the LKS94 grid projection against a published tile pyramid, against its own inverse and
 * against coordinates computed by cs2cs. The table tests cover the levels, known pixels and the
 * limits put on zoom and position. The static steps, the earth-centred conversions and the
 * transverse Mercator formulas, are also called directly, so an error in the whole chain can be
 * traced to one step. The tests on LKS94Oracle send a batch of points through cs2cs and match
 * answers to inputs by index, so the batch size is asserted before the loop. cs2cs data holds
 * latitude or northing first, while the static steps take longitude or easting first.
 */
#include "map/projections/LKS94Projection.h"
#include "tests/map/KnownPixels.h"
#include "tests/map/Printers.h"
#include "tests/map/ProjOracle.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using core::IntSize;
using core::Point;
using internals::PointLatLng;
using projections::LKS94Projection;

constexpr double kCentimetre = 0.01;
// Easting and northing are measured from the corner where pixel 0,0 begins: easting = X * r -
// 5122000 and northing = 10000100 - Y * r, with r the metres per pixel. X grows eastward and Y
// southward, hence the opposite signs.
constexpr double kOriginX = 5122000.0;
constexpr double kOriginY = 10000100.0;

// One zoom level; its index in kLevels is the zoom. The tile bounds are the first and last column
// and row at that level.
struct Level {
    double scale;  // the map scale 1 : scale the level is published at
    IntSize minTile;
    IntSize maxTile;
};

// The tile service's published pyramid: map scales at the 96 dots per inch
// of its tiles, with the inch of the US survey foot (100 / 3937 m), so a
// pixel spans scale x 100 / 3937 / 96 metres.
const Level kLevels[] = {
    {6000000, {12, 8}, {14, 10}},
    {3000000, {24, 17}, {30, 20}},
    {2000000, {37, 25}, {45, 31}},
    {1000000, {74, 51}, {90, 62}},
    {500000, {149, 103}, {181, 125}},
    {200000, {374, 259}, {454, 311}},
    {100000, {749, 519}, {903, 623}},
    {50000, {1594, 1100}, {1718, 1193}},
    {25000, {3188, 2201}, {3437, 2386}},
    {10000, {7971, 5502}, {8594, 5966}},
    {5000, {15943, 11005}, {17189, 11932}},
    {2000, {39858, 27514}, {42972, 29831}},
};

double metresPerPixel(const Level& level)
{
    // Scale 6000000 gives about 1587.503 m per pixel at zoom 0, and scale 2000 gives about 0.529 m
    // at zoom 11.
    return level.scale * (100.0 / 3937.0) / 96.0;
}

void expectSize(const IntSize& got, const IntSize& want, int zoom)
{
    EXPECT_EQ(got.Width, want.Width) << "zoom " << zoom;
    EXPECT_EQ(got.Height, want.Height) << "zoom " << zoom;
}

TEST(LKS94, PyramidAndFixedValues)
{
    const LKS94Projection lks;
    // The bound 12 must match the number of entries in kLevels, which is indexed directly.
    for (int zoom = 0; zoom < 12; ++zoom) {
        // The service publishes its resolutions with 15 significant digits.
        const double want = metresPerPixel(kLevels[zoom]);
        // The tolerance is relative because the levels differ by a factor of 3000. Rounding
        // 1587.50317500635 to 15 digits can move it by 5e-12, and 1e-14 of the value allows about
        // 1.6e-11.
        EXPECT_NEAR(lks.MetresPerPixel(zoom, 55.0), want, want * 1e-14) << "zoom " << zoom;
        EXPECT_EQ(lks.MetresPerPixel(zoom, -80.0), lks.MetresPerPixel(zoom, 55.0)) << "latitude is ignored";
        EXPECT_EQ(lks.Resolution(zoom), lks.MetresPerPixel(zoom, 55.0));
        expectSize(lks.MinTileIndex(zoom), kLevels[zoom].minTile, zoom);
        expectSize(lks.MaxTileIndex(zoom), kLevels[zoom].maxTile, zoom);
    }
    // Outside zooms 0 to 11 the resolution and the tile bounds are zero. The pixel conversions
    // behave differently and use the nearest level, so a zero here must not be taken as a divisor.
    for (int zoom : {-1, 12, 21}) {
        EXPECT_EQ(lks.MetresPerPixel(zoom, 55.0), 0.0);
        expectSize(lks.MinTileIndex(zoom), {0, 0}, zoom);
        expectSize(lks.MaxTileIndex(zoom), {0, 0}, zoom);
    }
    EXPECT_EQ(lks.ProjectionName(), "LKS94Projection");
    expectSize(lks.TilePixelSize(), {256, 256}, 0);
    EXPECT_EQ(lks.SemiMajorAxis(), 6378137.0);
    // The comparison is exact, so the projection has to yield the same double as this division.
    EXPECT_EQ(lks.EllipsoidFlattening(), 1 / 298.257222101);
}

// The central meridian has easting 500000, so at zoom 11 X = (500000 + 5122000) / 0.529168 =
// 10624230.72 and the expected column is 10624230: the fraction is dropped, not rounded. At zoom 0
// the same point gives 3541.41 and column 3541.
TEST(LKS94, KnownPixels)
{
    const LKS94Projection lks;
    // Grid pixels from cs2cs's LKS94 coordinates of each point.
    orvane::test::expectKnownPixels(lks, {
        {55, 24, 0, {3541, 2459}},  // on the central meridian
        {55, 24, 11, {10624230, 7377791}},
        {54.6872, 25.2797, 0, {3593, 2480}},
        {54.6872, 25.2797, 5, {107801, 74421}},
        {54.6872, 25.2797, 11, {10780155, 7442160}},
        {55.7033, 21.1443, 11, {10285066, 7222870}},
        {54.8985, 23.9036, 11, {10612545, 7399132}},
        {53.95, 27.0, 5, {109963, 75907}},
        {56.3, 22.5, 11, {10448784, 7102418}},
    });
    // Outside the accepted area the point is clipped first.
    EXPECT_EQ(lks.LatLngToPixel(90, 0, 11), lks.LatLngToPixel(56.55, 20.22, 11));
    // Latitude and longitude are clipped separately, to 53.33..56.55 and 20.22..27.11. Here -10
    // rises to 53.33 and 170 falls to 27.11, which is the south-east corner.
    EXPECT_EQ(lks.LatLngToPixel(-10, 170, 4), lks.LatLngToPixel(53.33, 27.11, 4));

    // The way back gives the pixel's corner, not the original point. A pixel of 0.53 m at zoom 11
    // spans about 5e-6 degrees of latitude and 8e-6 of longitude here, so 1e-5 holds at this zoom
    // but would not at a coarse one.
    const PointLatLng back = lks.PixelToLatLng(lks.LatLngToPixel(54.6872, 25.2797, 11), 11);
    EXPECT_NEAR(back.Lat, 54.6872, 0.00001);
    EXPECT_NEAR(back.Lng, 25.2797, 0.00001);
    EXPECT_FALSE(back.empty);
}

// Both directions clamp the zoom to 0..11, and the extremes INT_MAX and -1 show that no zoom value
// reaches past either end of the pyramid.
TEST(LKS94, ZoomOutsideThePyramidUsesTheNearestLevel)
{
    const LKS94Projection lks;
    EXPECT_EQ(lks.LatLngToPixel(54.6872, 25.2797, 12), lks.LatLngToPixel(54.6872, 25.2797, 11));
    EXPECT_EQ(lks.LatLngToPixel(54.6872, 25.2797, INT_MAX), lks.LatLngToPixel(54.6872, 25.2797, 11));
    EXPECT_EQ(lks.LatLngToPixel(54.6872, 25.2797, -1), lks.LatLngToPixel(54.6872, 25.2797, 0));
    EXPECT_EQ(lks.PixelToLatLng(10780155, 7442160, 19), lks.PixelToLatLng(10780155, 7442160, 11));
    EXPECT_EQ(lks.PixelToLatLng(3593, 2480, -7), lks.PixelToLatLng(3593, 2480, 0));
}

TEST(LKS94, PixelsRoundTripOverEveryLevel)
{
    // A pixel's corner lies on the edge to its neighbours above and to the
    // left, and the two datum hops move it by millimetres, so the way back
    // lands on the pixel or on one of those neighbours, never further.
    const LKS94Projection lks;
    for (int zoom = 0; zoom < 12; ++zoom) {
        const Point low = lks.TileToPixel(Point(kLevels[zoom].minTile));
        const Point high = lks.TileToPixel(Point(kLevels[zoom].maxTile));
        int checked = 0;
        for (int step = 1; step < 16; ++step) {
            // The samples walk the diagonal of the level's tile range in sixteenths, and the added
            // step and 3 * step keep them off a regular tile raster. With 256-pixel tiles, zoom 0
            // is two tiles wide, so X advances by 512 / 16 + 1 = 33 pixels a step. Multiplying
            // before dividing keeps the remainder and still fits an int at zoom 11.
            const int x = low.X + (high.X - low.X) * step / 16 + step;
            const int y = low.Y + (high.Y - low.Y) * step / 16 + 3 * step;
            const PointLatLng p = lks.PixelToLatLng(x, y, zoom);
            // A clipped result sits exactly on a limit, so the limits themselves are skipped too.
            if (p.Lat <= 53.33 || p.Lat >= 56.55 || p.Lng <= 20.22 || p.Lng >= 27.11)
                continue;  // clipped: the pixel has no point of its own
            const Point back = lks.LatLngToPixel(p, zoom);
            EXPECT_TRUE(back.X == x || back.X == x - 1) << x << "," << y << " @" << zoom << " came back as " << back.X;
            EXPECT_TRUE(back.Y == y || back.Y == y - 1) << x << "," << y << " @" << zoom << " came back as " << back.Y;
            ++checked;
        }
        // Without this count a level whose samples were all skipped would pass with nothing
        // compared.
        EXPECT_GT(checked, 3) << zoom;
    }
}

// On the earth's axis x and y are both 0 and longitude has no meaning, so it is given as 0. The
// centre itself counts as lying under the north pole, at minus the polar radius: 6378137 * (1 - 1
// / 298.257222101) = 6356752.314.
TEST(LKS94, EarthCentredStepsAtTheAxis)
{
    const auto origin = LKS94Projection::GeocentricToGeodetic({0, 0, 0}, LKS94Projection::GRS80);
    ASSERT_EQ(origin.size(), 3);
    EXPECT_EQ(origin[0], 0.0);
    EXPECT_EQ(origin[1], 90.0);
    EXPECT_EQ(origin[2], -6356752.314140356);

    // On the axis the height is |z| less the polar radius, here about 99.686 m, and the sign of z
    // chooses the pole.
    const auto north = LKS94Projection::GeocentricToGeodetic({0, 0, 6356852.0}, LKS94Projection::GRS80);
    EXPECT_EQ(north[1], 90.0);
    EXPECT_NEAR(north[2], 6356852.0 - 6356752.314140356, 0.001);
    const auto south = LKS94Projection::GeocentricToGeodetic({0, 0, -6356752.0}, LKS94Projection::WGS84);
    EXPECT_EQ(south[1], -90.0);
    // With x = 0 a plain y / x would divide by zero; the longitude still has to be exactly 90.
    const auto east = LKS94Projection::GeocentricToGeodetic({0, 6378137.0, 0}, LKS94Projection::WGS84);
    EXPECT_EQ(east[0], 90.0);
    EXPECT_NEAR(east[1], 0.0, 1e-12);
    EXPECT_NEAR(east[2], 0.0, 1e-6);

    // A missing or unknown height counts as 0.
    const auto twoD = LKS94Projection::GeodeticToGeocentric({25, 55}, LKS94Projection::GRS80);
    // NaN never equals itself, so the comparison below would fail if the height leaked into any
    // coordinate.
    const auto nanHeight = LKS94Projection::GeodeticToGeocentric(
        {25, 55, std::numeric_limits<double>::quiet_NaN()}, LKS94Projection::GRS80);
    EXPECT_EQ(twoD, nanHeight);
}

TEST(LKS94, InverseBeyondThePoleAndWhenTheSeriesFails)
{
    // Northing 10000100 is the top edge of pixel row 0 and lies slightly beyond the pole, so the
    // latitude is held at 90. The longitude is compared exactly and is one double step above 24.
    const auto top = LKS94Projection::TransverseMercatorInverse({500000, 10000100});
    EXPECT_EQ(top[0], 24.000000000000004);
    EXPECT_EQ(top[1], 90.0);
    // A third value passes through unchanged, while input of two values gives two back.
    const auto bottom = LKS94Projection::TransverseMercatorInverse({500000, -10000100, 12.5});
    EXPECT_EQ(bottom[1], -90.0);
    ASSERT_EQ(bottom.size(), 3);
    EXPECT_EQ(bottom[2], 12.5);

    QString error;
    LKS94Projection::TransverseMercatorInverse({582510.37, 6061948.69}, &error);
    EXPECT_TRUE(error.isEmpty());
    for (double northing : {std::numeric_limits<double>::quiet_NaN(), double(INFINITY), -double(INFINITY)}) {
        // The message is cleared for each northing; otherwise the one left by the previous round
        // would satisfy the check.
        error.clear();
        // A northing that is not finite cannot settle the latitude iteration. The failure is
        // reported through the error pointer, not by an exception.
        EXPECT_NO_THROW(LKS94Projection::TransverseMercatorInverse({500000, northing}, &error));
        EXPECT_EQ(error, "Latitude failed to converge") << northing;
    }

    // Whatever the pixel, the answer stays inside the accepted area.
    const LKS94Projection lks;
    for (int zoom : {0, 11})
        for (int x : {INT_MIN, -1, 0, 10780155, INT_MAX})
            for (int y : {INT_MIN, -1, 0, 7442160, INT_MAX}) {
                // INT_MAX at zoom 0 is about 3.4e12 m, far off the earth, so these pixels drive
                // the inverse well outside its useful range. The bounds also reject NaN, since
                // every comparison with it is false.
                const PointLatLng p = lks.PixelToLatLng(x, y, zoom);
                EXPECT_GE(p.Lat, 53.33) << x << "," << y << " @" << zoom;
                EXPECT_LE(p.Lat, 56.55) << x << "," << y << " @" << zoom;
                EXPECT_GE(p.Lng, 20.22) << x << "," << y << " @" << zoom;
                EXPECT_LE(p.Lng, 27.11) << x << "," << y << " @" << zoom;
            }
}

// Supplies the raster of points for the comparisons with cs2cs. In a Coord, a is the latitude, b
// the longitude and c the height.
class LKS94Oracle : public orvane::test::Cs2csTest {
protected:
    // Latitude and longitude over the accepted area and a little past it.
    static std::vector<orvane::test::Coord> area()
    {
        // Nine latitudes and eleven longitudes give 99 points. The steps 0.5 and 0.75 are exact in
        // binary, so the end values 57.0 and 27.5 are reached.
        std::vector<orvane::test::Coord> points;
        for (double lat = 53.0; lat <= 57.0; lat += 0.5)
            for (double lng = 20.0; lng <= 27.5; lng += 0.75)
                points.push_back({lat, lng, 0});
        return points;
    }
};

TEST_F(LKS94Oracle, GridFormulasAgreeWithProjToACentimetre)
{
    // EPSG:4669 is LKS94's own geographic system, on GRS80.
    auto points = area();
    const auto grid = orvane::test::cs2cs("EPSG:4669", "EPSG:3346", points);
    ASSERT_EQ(grid.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // The height of 42 takes no part in the plane formulas and must come out as it went in.
        const auto en = LKS94Projection::TransverseMercatorForward({points[i].b, points[i].a, 42.0});
        ASSERT_EQ(en.size(), 3);
        // EPSG:3346 answers northing first, so easting is compared with b and northing with a.
        EXPECT_NEAR(en[0], grid[i].b, kCentimetre) << points[i].a << "," << points[i].b;
        EXPECT_NEAR(en[1], grid[i].a, kCentimetre) << points[i].a << "," << points[i].b;
        EXPECT_EQ(en[2], 42.0);

        QString error;
        const auto lonLat = LKS94Projection::TransverseMercatorInverse({grid[i].b, grid[i].a}, &error);
        ASSERT_EQ(lonLat.size(), 2);
        EXPECT_TRUE(error.isEmpty());
        // 1e-7 degrees is about a centimetre.
        EXPECT_NEAR(lonLat[0], points[i].b, 1e-7) << points[i].a << "," << points[i].b;
        EXPECT_NEAR(lonLat[1], points[i].a, 1e-7) << points[i].a << "," << points[i].b;
    }
}

TEST_F(LKS94Oracle, EarthCentredConversionsAgreeWithProj)
{
    std::vector<orvane::test::Coord> points = area();
    for (auto& p : points)
        p.c = 150.0 * (p.a - 53);  // heights from 0 to 600 m
    // EPSG:4979 is geographic WGS 84 with height and EPSG:4978 its earth-centred form, so no datum
    // shift enters and a difference comes from the conversion alone.
    const auto xyz = orvane::test::cs2cs("EPSG:4979", "EPSG:4978", points);
    ASSERT_EQ(xyz.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const auto got = LKS94Projection::GeodeticToGeocentric({points[i].b, points[i].a, points[i].c},
                                                               LKS94Projection::WGS84);
        EXPECT_NEAR(got[0], xyz[i].a, 0.001) << i;
        EXPECT_NEAR(got[1], xyz[i].b, 0.001) << i;
        EXPECT_NEAR(got[2], xyz[i].c, 0.001) << i;

        // The single step from the 1.0026 start is good to some
        // millimetres at these latitudes (1e-7 degrees is about 1 cm).
        const auto back = LKS94Projection::GeocentricToGeodetic(got, LKS94Projection::WGS84);
        // Longitude depends only on x and y and is good to rounding. Latitude and height depend on
        // the approximate step and get wider limits.
        EXPECT_NEAR(back[0], points[i].b, 1e-12) << i;
        EXPECT_NEAR(back[1], points[i].a, 1e-7) << i;
        EXPECT_NEAR(back[2], points[i].c, kCentimetre) << i;
    }
}

// The whole WGS-84 to grid path, seen through pixels: a pixel's corner goes
// to cs2cs and must come back on the corner's grid coordinates.
TEST_F(LKS94Oracle, PixelCornersAgreeWithProjToACentimetre)
{
    const LKS94Projection lks;
    struct Corner {
        Point pixel;
        int zoom;
    };
    std::vector<Corner> corners;
    std::vector<orvane::test::Coord> points;
    for (int zoom : {0, 6, 11})
        for (double lat = 53.5; lat < 56.5; lat += 0.5)
            for (double lng = 20.5; lng < 27.1; lng += 1.0) {
                // Going forward first yields a pixel inside the accepted area. The raster keeps
                // well away from the limits, because the corner of a zoom 0 pixel can lie 1.6 km
                // from the point and must not be clipped.
                const Point pixel = lks.LatLngToPixel(lat, lng, zoom);
                const PointLatLng corner = lks.PixelToLatLng(pixel, zoom);
                corners.push_back({pixel, zoom});
                points.push_back({corner.Lat, corner.Lng, 0});
            }
    const auto grid = orvane::test::cs2cs("EPSG:4326", "EPSG:3346", points);
    ASSERT_EQ(grid.size(), points.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const double r = lks.Resolution(corners[i].zoom);
        EXPECT_NEAR(grid[i].b, corners[i].pixel.X * r - kOriginX, kCentimetre) << i;
        EXPECT_NEAR(grid[i].a, kOriginY - corners[i].pixel.Y * r, kCentimetre) << i;
    }
}

TEST_F(LKS94Oracle, PixelsAgreeWithProjToACentimetre)
{
    auto points = area();
    const auto grid = orvane::test::cs2cs("EPSG:4326", "EPSG:3346", points);
    ASSERT_EQ(grid.size(), points.size());
    const LKS94Projection lks;
    for (int zoom : {0, 7, 11}) {
        const double r = lks.Resolution(zoom);
        // The centimetre is converted to pixels: about 6e-6 pixels at zoom 0 and 0.019 at zoom 11.
        const double tolerance = kCentimetre / r;
        for (size_t i = 0; i < points.size(); ++i) {
            const orvane::test::Coord& p = points[i];
            // The raster runs past the area, and there the projection gives the pixel of the
            // clipped point while cs2cs gives the unclipped one, so the two cannot be compared.
            if (p.a < 53.33 || p.a > 56.55 || p.b < 20.22 || p.b > 27.11)
                continue;  // clipped before projecting
            // These are fractional pixel positions with no rounding; the pixel found must hold
            // them within the tolerance.
            const double fx = (grid[i].b + kOriginX) / r;
            const double fy = (kOriginY - grid[i].a) / r;
            const Point got = lks.LatLngToPixel(p.a, p.b, zoom);
            orvane::test::expectHoldingPixel(got, fx, fy, tolerance, p, zoom);
        }
    }
}

}  // namespace
