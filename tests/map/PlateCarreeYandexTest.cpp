/*
 * Checks two projections with 512 and 256 pixel tiles and an ellipsoidal Mercator in three ways:
 * against fixed numbers, by going from pixels to degrees and back, and, for the Mercator, against
 * coordinates computed by PROJ. The plate carrée round trips must be exact, while the Mercator
 * ones may land one pixel before the start. The PROJ comparison turns metres into fractional
 * pixels with the constants below, so those constants and the 2^(23 - zoom) scale have to stay in
 * step. Sample points for round trips and for PROJ keep inside the latitude and longitude clips,
 * where the two directions can agree.
 */
#include "map/projections/MercatorProjectionYandex.h"
#include "map/projections/PlateCarreeProjection.h"
#include "tests/map/KnownPixels.h"
#include "tests/map/Printers.h"
#include "tests/map/ProjOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using core::Point;
using internals::PointLatLng;
using projections::MercatorProjectionYandex;
using projections::PlateCarreeProjection;
using projections::PlateCarreeProjectionPergo;

constexpr double kPi = 3.141592653589793;
// Half the WGS84 equator in metres, pi * 6378137. Adding it to an easting moves the origin from
// the map's centre to its left edge.
constexpr double kHalfEquator = 20037508.342789;
// Times the whole equator this gives nearly 2^31 units, short by about 7. That shortfall is why
// the point (0, 0) falls at pixel 127.9999996 and truncates to 127 below.
constexpr double kUnitsPerMetre = 53.5865938;

TEST(PlateCarree, FixedValuesOfBothTileSizes)
{
    const PlateCarreeProjection large;
    const PlateCarreeProjectionPergo small;
    EXPECT_EQ(large.ProjectionName(), "PlateCarreeProjection");
    EXPECT_EQ(small.ProjectionName(), "PlateCarreeProjectionPergo");
    EXPECT_EQ(large.TilePixelSize().Width, 512);
    EXPECT_EQ(small.TilePixelSize().Height, 256);
    EXPECT_EQ(large.SemiMajorAxis(), 6378137.0);
    EXPECT_EQ(small.EllipsoidFlattening(), 1 / 298.257223563);

    // Columns run to 2^(zoom + 1) - 1 and rows to 2^zoom - 1: zoom 5 has 64 by 32 tiles. The tile
    // size plays no part, so one table serves both projections.
    struct Case {
        int zoom;
        int maxX;
        int maxY;
    } cases[] = {{0, 1, 0}, {1, 3, 1}, {5, 63, 31}, {13, 16383, 8191}};
    // The casts give the braced list one element type; pointers to two different classes would not
    // compile here.
    for (const internals::PureProjection* p :
         {static_cast<const internals::PureProjection*>(&large), static_cast<const internals::PureProjection*>(&small)})
        for (const Case& c : cases) {
            EXPECT_EQ(p->MinTileIndex(c.zoom).Width, 0);
            EXPECT_EQ(p->MaxTileIndex(c.zoom).Width, c.maxX) << c.zoom;
            EXPECT_EQ(p->MaxTileIndex(c.zoom).Height, c.maxY) << c.zoom;
        }
    // Twice as wide as high.
    EXPECT_EQ(large.WorldSizePixels(3).Width, 8192);
    EXPECT_EQ(large.WorldSizePixels(3).Height, 4096);
    EXPECT_EQ(small.WorldSizePixels(3).Width, 4096);
}

TEST(PlateCarree, KnownPixels)
{
    const PlateCarreeProjection large;
    const PlateCarreeProjectionPergo small;
    // Zoom 0 is 1024 by 512 pixels here. Latitude 90 is clipped to 85.05112878, so its row is (90
    // - 85.05112878) / 180 * 512 = 14.08, cut to 14.
    orvane::test::expectKnownPixels(large, {
        {0, 0, 0, {512, 256}},
        {90, 180, 0, {1024, 14}},  // one past the last pixel; latitude clipped
        {-90, -180, 0, {0, 497}},
        {54.6872, 25.2797, 3, {4671, 803}},
    });
    // At zoom 5 the world is 16384 pixels wide, 45.51 to a degree: (180 - 70.25) * 45.51 = 4994.8,
    // cut to 4994.
    orvane::test::expectKnownPixels(small, {
        {0, 0, 0, {256, 128}},
        {-33.5, -70.25, 5, {4994, 5620}},
    });
    EXPECT_EQ(large.PixelToLatLng(0, 0, 0), PointLatLng(90, -180));
    EXPECT_EQ(large.PixelToLatLng(1024, 512, 0), PointLatLng(-90, 180));
    // No clipping on the way back: pixels outside the world give degrees
    // outside it.
    EXPECT_EQ(small.PixelToLatLng(-256, -128, 0), PointLatLng(180, -360));
}

TEST(PlateCarree, PixelsRoundTripExactly)
{
    const PlateCarreeProjection large;
    const PlateCarreeProjectionPergo small;
    for (const internals::PureProjection* p :
         {static_cast<const internals::PureProjection*>(&large), static_cast<const internals::PureProjection*>(&small)})
        for (int zoom : {0, 4, 13, 17}) {
            const int w = p->WorldSizePixels(zoom).Width;
            const int h = p->WorldSizePixels(zoom).Height;
            // Rows whose corners lie within the latitude clip.
            const int top = static_cast<int>(std::ceil((90 - 85.05112878) / (360.0 / w)));
            // North and south clip alike, so the last usable row mirrors the first. With 512 pixel
            // tiles at zoom 0, top is 14.08 rounded up to 15 and bottom is 512 - 15 = 497.
            const int bottom = h - top;
            // x = w is one past the last pixel but still a valid input: it stands for longitude
            // 180, which converts back to w.
            for (int x : {0, 1, w / 3, w / 2, w - 1, w})
                for (int y : {top, h / 5, h / 2, bottom}) {
                    const PointLatLng ll = p->PixelToLatLng(x, y, zoom);
                    EXPECT_EQ(p->LatLngToPixel(ll, zoom), Point(x, y)) << x << "," << y << " @" << zoom;
                }
        }
}

TEST(Yandex, FixedValuesAndKnownPixels)
{
    const MercatorProjectionYandex yandex;
    EXPECT_EQ(yandex.ProjectionName(), "MercatorProjectionYandex");
    EXPECT_EQ(yandex.TilePixelSize().Width, 256);
    EXPECT_EQ(yandex.SemiMajorAxis(), 6356752.3142);
    EXPECT_EQ(yandex.EllipsoidFlattening(), 1 / 298.257223563);
    EXPECT_EQ(yandex.MaxTileIndex(0).Width, 0);
    EXPECT_EQ(yandex.MaxTileIndex(13).Height, 8191);
    // The scale follows the polar radius it reports.
    EXPECT_DOUBLE_EQ(yandex.MetresPerPixel(0, 0), 2 * kPi * 6356752.3142 / 256);

    // Longitude 180 is clipped to 177: (177 + 180) / 360 * 256 = 253.9, cut to 253. The two clip
    // latitudes land in rows 0 and 255, the first and last of the world.
    orvane::test::expectKnownPixels(yandex, {
        {0, 0, 0, {127, 127}},  // the centre falls just short of pixel 128
        {85.05112878, 0, 0, {127, 0}},
        {-85.05112878, 0, 0, {127, 255}},
        {90, 180, 0, {253, 0}},  // clipped to 85.05112878 and 177
        {55.75, 37.62, 10, {158466, 82185}},
        {59.94, 30.31, 13, {1225144, 611647}},
        {-33.87, 151.21, 7, {30147, 19644}},
    });

    // A pixel at zoom 10 spans about 0.0014 degrees of longitude, more than the 0.001 allowed
    // below. The check holds because this point lies close to its pixel's corner; another point
    // may need a wider tolerance.
    const PointLatLng moscow = yandex.PixelToLatLng(yandex.LatLngToPixel(55.75, 37.62, 10), 10);
    EXPECT_NEAR(moscow.Lat, 55.75, 0.001);
    EXPECT_NEAR(moscow.Lng, 37.62, 0.001);
    EXPECT_FALSE(moscow.empty);
}

TEST(Yandex, PixelsComeBackToTheirCorner)
{
    // The pixel's corner lies on the edge between two pixels, so the way
    // back may land on the neighbour before it, never further.
    const MercatorProjectionYandex yandex;
    for (int zoom : {0, 5, 10, 13, 17}) {
        const int w = 256 << zoom;
        // The margins keep the samples off the clips: w / 50 from either side is about longitude
        // 173, inside the 177 limit.
        for (int x : {w / 50, w / 3, w / 2, w - w / 50})
            for (int y : {w / 40, w / 5, w / 2, w - w / 40}) {
                const Point back = yandex.LatLngToPixel(yandex.PixelToLatLng(x, y, zoom), zoom);
                EXPECT_LE(std::abs(back.X - x), 1) << x << "," << y << " @" << zoom;
                EXPECT_LE(std::abs(back.Y - y), 1) << x << "," << y << " @" << zoom;
                // Together with the checks above, this leaves just x and x - 1 as answers.
                EXPECT_LE(back.X, x);
                EXPECT_LE(back.Y, y);
            }
    }
}

// Yandex's ellipsoidal Mercator is PROJ's World Mercator (EPSG:3395) in
// other units.
class YandexOracle : public orvane::test::Cs2csTest {};

TEST_F(YandexOracle, ForwardAndInverseAgreeWithProjToACentimetre)
{
    std::vector<orvane::test::Coord> points;
    // All points lie inside the clips of 85.05112878 and 177 degrees. PROJ does not apply those
    // clips, so a point beyond them would differ for that reason alone.
    for (double lat : {-85.0, -55.5, -33.87, -0.5, 0.0, 20.25, 55.75, 59.94, 70.0, 85.0})
        for (double lng : {-176.5, -60.0, 0.0, 30.31, 37.62, 151.21})
            points.push_back({lat, lng, 0});
    const auto metres = orvane::test::cs2cs("EPSG:4326", "EPSG:3395", points);
    // A failed conversion returns an empty list, so the test has to stop here before metres is
    // indexed.
    ASSERT_EQ(metres.size(), points.size());

    const MercatorProjectionYandex yandex;
    for (int zoom : {0, 10, 17}) {
        // The units in one pixel: 8192 at zoom 10, about 153 m, and 64 at zoom 17, about 1.2 m.
        const double unitsPerPixel = std::pow(2.0, 23 - zoom);
        // One centimetre expressed in pixels, about 0.008 at zoom 17 and far less at zoom 0.
        const double tolerance = 0.01 * kUnitsPerMetre / unitsPerPixel;
        for (size_t i = 0; i < points.size(); ++i) {
            const double fx = (metres[i].a + kHalfEquator) * kUnitsPerMetre / unitsPerPixel;
            // Northings grow upwards and pixel rows downwards, hence the subtraction the other way
            // round.
            const double fy = (kHalfEquator - metres[i].b) * kUnitsPerMetre / unitsPerPixel;
            const Point got = yandex.LatLngToPixel(points[i].a, points[i].b, zoom);
            orvane::test::expectHoldingPixel(got, fx, fy, tolerance, points[i], zoom);
        }
    }

    // Back from pixel corners: the series for the latitude must land on
    // the corner's metres.
    struct Corner {
        int x;
        int y;
        int zoom;
    };
    // corners and geographic are filled in step, so index i means the same corner in both and in
    // PROJ's answer.
    std::vector<Corner> corners;
    std::vector<orvane::test::Coord> geographic;
    for (int zoom : {0, 10, 17}) {
        const int w = 256 << zoom;
        for (int x : {w / 9, w / 2, w - w / 9})
            for (int y : {w / 40, w / 4, w / 2, w - w / 7}) {
                corners.push_back({x, y, zoom});
                const PointLatLng p = yandex.PixelToLatLng(x, y, zoom);
                geographic.push_back({p.Lat, p.Lng, 0});
            }
    }
    const auto back = orvane::test::cs2cs("EPSG:4326", "EPSG:3395", geographic);
    ASSERT_EQ(back.size(), geographic.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const double unitsPerPixel = std::pow(2.0, 23 - corners[i].zoom);
        // The forward formula solved for metres. At zoom 0, x = 128 gives about 0.07 m rather than
        // 0, because the units fall slightly short of 2^31.
        EXPECT_NEAR(back[i].a, corners[i].x * unitsPerPixel / kUnitsPerMetre - kHalfEquator, 0.01) << i;
        EXPECT_NEAR(back[i].b, kHalfEquator - corners[i].y * unitsPerPixel / kUnitsPerMetre, 0.01) << i;
    }
}

}  // namespace
