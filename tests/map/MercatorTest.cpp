/*
 * Checks the web Mercator projection and the two Chinese variants that shift a point before
 * projecting it. Fixed tables cover the shared constants, known pixels and the shift itself, and
 * round trips test each projection against its own inverse. The tests on MercatorOracle compare
 * plain Mercator with cs2cs in metres, in both directions. The directions differ by half a pixel:
 * a point goes to the pixel whose corner is nearest, while a pixel goes back to its exact corner.
 */
#include "map/projections/BaiduProjection.h"
#include "map/projections/ChinaOffset.h"
#include "map/projections/GCJ02Projection.h"
#include "map/projections/MercatorProjection.h"
#include "tests/map/KnownPixels.h"
#include "tests/map/Printers.h"
#include "tests/map/ProjOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using core::Point;
using internals::PointLatLng;
using internals::PureProjection;
using projections::BaiduProjection;
using projections::GCJ02Projection;
using projections::MercatorProjection;

constexpr double kPi = 3.141592653589793;
// Half the width of the projected world, about 20037508.34 m, so metres run from minus this to
// plus this on both axes.
constexpr double kHalfWorldMetres = kPi * 6378137.0;  // the sphere of web Mercator
constexpr double kCentimetre = 0.01;

TEST(MercatorFamily, FixedValues)
{
    // The three are held through the base class, so the checks run through the interface callers
    // use.
    const std::unique_ptr<PureProjection> family[] = {
        std::make_unique<MercatorProjection>(), std::make_unique<GCJ02Projection>(),
        std::make_unique<BaiduProjection>()};
    const char* names[] = {"MercatorProjection", "GCJ02Projection", "BaiduProjection"};
    for (int i = 0; i < 3; ++i) {
        const PureProjection& p = *family[i];
        EXPECT_EQ(p.ProjectionName(), names[i]);
        EXPECT_EQ(p.TilePixelSize().Width, 256);
        EXPECT_EQ(p.TilePixelSize().Height, 256);
        EXPECT_EQ(p.SemiMajorAxis(), 6378137.0);
        EXPECT_EQ(p.EllipsoidFlattening(), 1 / 298.257223563);
        EXPECT_EQ(p.MinTileIndex(7).Width, 0);
        EXPECT_EQ(p.MaxTileIndex(0).Width, 0);
        // Each zoom doubles the tiles per side, so the last index is 2^zoom - 1: 2097151 at zoom
        // 21.
        EXPECT_EQ(p.MaxTileIndex(21).Width, 2097151);
        EXPECT_EQ(p.MaxTileIndex(21).Height, 2097151);
        EXPECT_EQ(p.MaxTileIndex(30).Height, 1073741823);
        // The world is 256 * 2^21 = 2^29 pixels wide here. A width of 2^31, reached at zoom 23,
        // would no longer fit an int.
        EXPECT_EQ(p.WorldSizePixels(21).Width, 536870912);
    }
}

TEST(MercatorFamily, KnownPixels)
{
    // Longitude 177 at zoom 1 gives 357 / 360 * 512 + 0.5 = 508.23, so column 508; -177 gives 4.77
    // and column 4. Latitude -85.05112878 reaches 512.5 and is held at the last row, 511. NaN is
    // treated as the lower limit on both axes, so it lands on the same pixel as -90, -180.
    const MercatorProjection mercator;
    orvane::test::expectKnownPixels(mercator, {
        {0, 0, 0, {128, 128}},
        {90, 180, 1, {508, 0}},     // clipped to 85.05112878 and 177
        {-90, -180, 1, {4, 511}},
        {85.05112878, 177, 1, {508, 0}},
        {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), 1, {4, 511}},
        // Reference values from a separate double-precision implementation.
        {54.6872, 25.2797, 16, {9566727, 5331914}},
        {-33.8688, 151.2093, 12, {964717, 629242}},
    });

    // Pixels and the corners expected for them. Longitude is not limited to 177 on the way back:
    // column 0 gives -180. Pixels outside the world are moved to the nearest edge pixel, so row
    // 600 at zoom 1 becomes 511 and gives -84.99, not the world's edge at -85.05.
    struct Inverse {
        int x;
        int y;
        int zoom;
        double lat;
        double lng;
    } inverse[] = {
        {128, 128, 0, 0, 0},
        {0, 0, 1, 85.0511287798, -180},
        {-5, 600, 1, -84.9901001802348, -180},  // outside: taken from the edge
        {256, 256, 1, 0, 0},
        {384, 128, 1, 66.51326044311186, 90},
    };
    for (const Inverse& i : inverse) {
        const PointLatLng got = mercator.PixelToLatLng(i.x, i.y, i.zoom);
        EXPECT_NEAR(got.Lat, i.lat, 1e-10) << i.x << "," << i.y;
        EXPECT_NEAR(got.Lng, i.lng, 1e-12) << i.x << "," << i.y;
        EXPECT_FALSE(got.empty);
    }
    // The overloads taking a point must agree with those taking separate coordinates.
    EXPECT_EQ(mercator.LatLngToPixel(PointLatLng(0, 0), 0), Point(128, 128));
    EXPECT_EQ(mercator.PixelToLatLng(Point(128, 128), 0), PointLatLng(0, 0));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MercatorOracle : public orvane::test::Cs2csTest {};

// Our pixel must be the one whose centre lies within half a pixel of the
// point cs2cs finds, allowing a centimetre on either side.
TEST_F(MercatorOracle, ForwardAgreesWithProjToACentimetre)
{
    std::vector<orvane::test::Coord> points;
    for (double lat : {-85.0, -60.0, -33.3, -1e-3, 0.0, 12.5, 45.0, 54.6872, 70.0, 85.05})
        for (double lng : {-177.0, -120.25, -0.001, 0.0, 25.2797, 100.0, 176.99})
            points.push_back({lat, lng, 0});
    const auto metres = orvane::test::cs2cs("EPSG:4326", "EPSG:3857", points);
    ASSERT_EQ(metres.size(), points.size());

    const MercatorProjection mercator;
    for (int zoom : {0, 7, 15, 21}) {
        const double world = mercator.WorldSizePixels(zoom).Width;
        // The divisor is the metres per pixel at the equator. A centimetre is about 6e-8 pixels at
        // zoom 0 and 0.13 at zoom 21, where a pixel is 7.5 cm.
        const double tolerance = kCentimetre / (2 * kHalfWorldMetres / world);
        for (size_t i = 0; i < points.size(); ++i) {
            // Past the last pixel the result is clipped to it.
            const double fx = std::min((metres[i].a / (2 * kHalfWorldMetres) + 0.5) * world + 0.5, world - 0.5);
            // Metres grow northward but rows grow southward, so the fraction is subtracted from
            // 0.5. The added half pixel turns truncation into rounding: the equator at zoom 0
            // gives 0.5 * 256 + 0.5 = 128.5, hence row 128.
            const double fy = std::min((0.5 - metres[i].b / (2 * kHalfWorldMetres)) * world + 0.5, world - 0.5);
            const Point got = mercator.LatLngToPixel(points[i].a, points[i].b, zoom);
            orvane::test::expectHoldingPixel(got, fx, fy, tolerance, points[i], zoom);
        }
    }
}

// A pixel's corner, projected by cs2cs, must land on the corner's metres.
TEST_F(MercatorOracle, InverseAgreesWithProjToACentimetre)
{
    const MercatorProjection mercator;
    struct Corner {
        int x;
        int y;
        int zoom;
    };
    std::vector<Corner> corners;
    for (int zoom : {0, 5, 12, 21}) {
        // The fractions of the width spread the samples over the world at every zoom; at zoom 0,
        // with 256 pixels, the columns are 2, 85, 128 and 252.
        const int w = mercator.WorldSizePixels(zoom).Width;
        for (int x : {w / 97, w / 3, w / 2, w - w / 61})
            for (int y : {1, w / 9, w / 2, w / 2 + 1, w - 1})
                corners.push_back({x, y, zoom});
    }
    std::vector<orvane::test::Coord> points;
    for (const Corner& c : corners) {
        const PointLatLng p = mercator.PixelToLatLng(c.x, c.y, c.zoom);
        points.push_back({p.Lat, p.Lng, 0});
    }
    const auto metres = orvane::test::cs2cs("EPSG:4326", "EPSG:3857", points);
    ASSERT_EQ(metres.size(), points.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const double world = mercator.WorldSizePixels(corners[i].zoom).Width;
        // No half pixel is added here, because the inverse answers for the corner itself: x =
        // world / 2 is exactly 0 m.
        EXPECT_NEAR(metres[i].a, (corners[i].x / world - 0.5) * 2 * kHalfWorldMetres, kCentimetre)
            << corners[i].x << "," << corners[i].y << " @" << corners[i].zoom;
        EXPECT_NEAR(metres[i].b, (0.5 - corners[i].y / world) * 2 * kHalfWorldMetres, kCentimetre)
            << corners[i].x << "," << corners[i].y << " @" << corners[i].zoom;
    }
}

TEST(MercatorFamily, PixelsRoundTripWithinTheClippedLongitudes)
{
    const MercatorProjection mercator;
    for (int zoom = 0; zoom <= 21; ++zoom) {
        // Forward projection clips longitude to 177, so a column beyond that would come back as
        // another one. At zoom 0 the usable columns run from ceil(2.13) = 3 to floor(253.87) =
        // 253.
        const int w = mercator.WorldSizePixels(zoom).Width;
        // The first and last pixel columns whose corners lie within +-177.
        const int first = static_cast<int>(std::ceil(w * 3.0 / 360));
        const int last = static_cast<int>(std::floor(w * 357.0 / 360));
        for (int x : {first, w / 3, w / 2, last})
            for (int y : {0, 1, w / 7, w / 2, w - 1}) {
                const PointLatLng p = mercator.PixelToLatLng(x, y, zoom);
                // Exact equality can be asked for because rounding to the nearest corner absorbs
                // the tiny error of the inverse.
                EXPECT_EQ(mercator.LatLngToPixel(p, zoom), Point(x, y)) << x << "," << y << " @" << zoom;
            }
    }
}

TEST(ChinaOffset, KnownShifts)
{
    // Reference values from a separate double-precision implementation.
    struct Case {
        double lat;
        double lng;
        double gcjLat;
        double gcjLng;
    } cases[] = {
        {39.9087, 116.3975, 39.91010339236284, 116.40374350319284},
        {31.2304, 121.4737, 31.228457631547226, 121.4782229975815},
        {22.5431, 114.0579, 22.540382796822133, 114.06301398919938},
        // 116.39 - 105 = 11.39: the root is taken of the whole 11 degrees.
        {39.9, 116.39, 39.901400182538715, 116.39623943433348},
        // Points on the box's edges are inside and move.
        {0.8293, 72.004, 0.8305626100029282, 72.00770902437868},
        {55.8271, 137.8347, 55.82961798048615, 137.84372843279283},
        // Outside the box nothing moves.
        {35, 140, 35, 140},
        {0.8292, 100, 0.8292, 100},
        {-33.9, 151.2, -33.9, 151.2},
    };
    for (const Case& c : cases) {
        // The box reaches from 0.8293 to 55.8271 in latitude and from 72.004 to 137.8347 in
        // longitude, edges included. Latitude 0.8292 is just outside and comes back unchanged.
        const PointLatLng gcj = projections::WgsToGcj({c.lat, c.lng});
        EXPECT_NEAR(gcj.Lat, c.gcjLat, 1e-12) << c.lat << "," << c.lng;
        EXPECT_NEAR(gcj.Lng, c.gcjLng, 1e-12) << c.lat << "," << c.lng;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An unknown latitude leaves the other coordinate unshifted too, rather than turning it into
    // NaN.
    const PointLatLng unknown = projections::WgsToGcj({nan, 116.0});
    EXPECT_TRUE(std::isnan(unknown.Lat));
    EXPECT_EQ(unknown.Lng, 116.0);
}

TEST(ChinaOffset, ProjectionsAddressTheOffsetTiles)
{
    const GCJ02Projection gcj;
    const BaiduProjection baidu;
    const MercatorProjection mercator;
    // Expected pixels at zoom 21, where the shift is plain to see: at longitude 116.3975 it is
    // 0.00624 degrees, or about 9300 pixels. The last case lies outside the box, so the 9537
    // columns between its two pixels come from the Baidu step alone.
    struct Case {
        double lat;
        double lng;
        Point gcjPixel;
        Point baiduPixel;
    } cases[] = {
        {39.9087, 116.3975, {442029300, 203423030}, {442038933, 203411166}},
        {31.2304, 121.4737, {449596913, 219370842}, {449606597, 219360427}},
        {22.5431, 114.0579, {438538551, 233918595}, {438548175, 233908359}},
        // Outside China only the BD-09 twist moves the point.
        {35, 140, {477218588, 212653404}, {477228125, 212641716}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gcj.LatLngToPixel(c.lat, c.lng, 21), c.gcjPixel) << c.lat << "," << c.lng;
        EXPECT_EQ(baidu.LatLngToPixel(c.lat, c.lng, 21), c.baiduPixel) << c.lat << "," << c.lng;
    }
    // Outside the box GCJ02 must match plain Mercator exactly, in both directions.
    EXPECT_EQ(gcj.LatLngToPixel(35, 140, 21), mercator.LatLngToPixel(35, 140, 21));
    EXPECT_EQ(gcj.PixelToLatLng(477218588, 212653404, 21), mercator.PixelToLatLng(477218588, 212653404, 21));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(gcj.LatLngToPixel(nan, nan, 3), mercator.LatLngToPixel(nan, nan, 3));
    // Only the latitude is NaN here, so this also shows that longitude 116 reaches the projection
    // without a shift.
    EXPECT_EQ(gcj.LatLngToPixel(nan, 116.0, 3), mercator.LatLngToPixel(nan, 116.0, 3));
}

TEST(ChinaOffset, InverseComesBackWithinAFewMetres)
{
    const GCJ02Projection gcj;
    const BaiduProjection baidu;
    for (const PointLatLng p : {PointLatLng(39.9087, 116.3975), PointLatLng(31.2304, 121.4737),
                                PointLatLng(22.5431, 114.0579), PointLatLng(45.75, 126.63),
                                PointLatLng(29.65, 91.13), PointLatLng(35, 140)}) {
        // The casts give both list entries one pointer type, which the loop's initializer list
        // needs.
        for (const PureProjection* projection : {static_cast<const PureProjection*>(&gcj),
                                                 static_cast<const PureProjection*>(&baidu)}) {
            // The shift is computed from the true position, which the inverse does not have, so
            // the way back is approximate. Rounding to a pixel at zoom 21 adds only a few
            // centimetres; the 5 m limit is there for the inverse.
            const PointLatLng back = projection->PixelToLatLng(projection->LatLngToPixel(p, 21), 21);
            EXPECT_FALSE(back.empty);
            EXPECT_LT(PureProjection::DistanceKm(p, back) * 1000, 5.0)
                << projection->ProjectionName().toStdString() << " " << p.Lat << "," << p.Lng;
        }
    }
}

}  // namespace
