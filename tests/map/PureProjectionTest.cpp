#include "map/projections/LKS94Projection.h"
#include "map/projections/MercatorProjection.h"
#include "tests/map/Printers.h"
#include "tests/map/ProjOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using internals::PointLatLng;
using internals::PureProjection;
using internals::RectLatLng;

constexpr double kPi = 3.141592653589793;

TEST(ProjectionBase, TilesAndPixelsConvertWithTruncation)
{
    const projections::MercatorProjection mercator;
    struct Case {
        core::Point pixel;
        core::Point tile;
    } cases[] = {
        {{-1, -1}, {0, 0}},
        {{-255, -256}, {0, -1}},
        {{0, 0}, {0, 0}},
        {{255, 255}, {0, 0}},
        {{256, 511}, {1, 1}},
        {{1000, 70000}, {3, 273}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mercator.PixelToTile(c.pixel), c.tile) << c.pixel.X << "," << c.pixel.Y;
    EXPECT_EQ(mercator.TileToPixel({3, 5}), core::Point(768, 1280));
    EXPECT_FALSE(mercator.TileToPixel({0, 0}).empty);
}

TEST(ProjectionBase, CountsAndWorldSizeFollowTheTileIndexRange)
{
    // LKS94 starts its indices away from 0, which a count taken from the
    // maximum alone would get wrong.
    const projections::LKS94Projection lks;
    EXPECT_EQ(lks.TileCountXY(0).Width, 3);
    EXPECT_EQ(lks.TileCountXY(0).Height, 3);
    EXPECT_EQ(lks.WorldSizePixels(11).Width, (42972 - 39858 + 1) * 256);
    EXPECT_EQ(lks.TileCount(1), 7 * 4);

    const projections::MercatorProjection mercator;
    EXPECT_EQ(mercator.WorldSizePixels(3).Width, 2048);
    EXPECT_EQ(mercator.TileCount(2), 16);
    EXPECT_DOUBLE_EQ(mercator.MetresPerPixel(0, 0), 2 * kPi * 6378137.0 / 256);
    EXPECT_NEAR(mercator.MetresPerPixel(18, 60), 2 * kPi * 6378137.0 / 256 / (1 << 18) / 2, 1e-12);
}

TEST(ProjectionBase, HaversineDistance)
{
    EXPECT_EQ(PureProjection::DistanceKm({54.7, 25.3}, {54.7, 25.3}), 0);
    EXPECT_NEAR(PureProjection::DistanceKm({0, 0}, {0, 1}), 6371 * kPi / 180, 1e-9);
    EXPECT_NEAR(PureProjection::DistanceKm({0, 0}, {90, 0}), 6371 * kPi / 2, 1e-9);
    EXPECT_NEAR(PureProjection::DistanceKm({0, 0}, {0, 180}), 6371 * kPi, 1e-9);
    EXPECT_NEAR(PureProjection::DistanceKm({60, 10}, {60, 11}), PureProjection::DistanceKm({60, 11}, {60, 10}), 1e-12);
}

TEST(ProjectionBase, TilesInAreaListsOnlyExistingTilesColumnByColumn)
{
    const projections::MercatorProjection mercator;
    using P = core::Point;
    // At zoom 3 the world has tiles 0..7; tile (5, 2) holds this corner.
    const RectLatLng insideTile(45.0, 50.0, 0.1, 0.1);
    EXPECT_EQ(mercator.TilesInArea(insideTile, 3, 1),
              QList<P>({P(4, 1), P(4, 2), P(4, 3), P(5, 1), P(5, 2), P(5, 3), P(6, 1), P(6, 2), P(6, 3)}));
    EXPECT_EQ(mercator.TilesInArea(insideTile, 3, 0), QList<P>({P(5, 2)}));

    // In the north-west corner the negative neighbours are skipped ...
    const RectLatLng northWest(-176.0, 84.0, 0.1, 0.1);
    EXPECT_EQ(mercator.TilesInArea(northWest, 3, 1), QList<P>({P(0, 0), P(0, 1), P(1, 0), P(1, 1)}));
    // ... and in the south-east corner those past the last tile.
    const RectLatLng southEast(176.0, -84.0, 0.1, 0.1);
    EXPECT_EQ(mercator.TilesInArea(southEast, 3, 1), QList<P>({P(6, 6), P(6, 7), P(7, 6), P(7, 7)}));

    // A padding far beyond the world lists the world once and finishes.
    EXPECT_EQ(mercator.TilesInArea(insideTile, 0, 1000000000), QList<P>({P(0, 0)}));
    EXPECT_EQ(mercator.TilesInArea(insideTile, 1, std::numeric_limits<int>::max()).size(), 4);
}

TEST(ProjectionBase, UtmZoneAndSign)
{
    struct Zone {
        double lng;
        int zone;
    } zones[] = {{-180, 1}, {-174.1, 1}, {-0.1, 30}, {0, 31}, {25.3, 35}, {179.9, 60}};
    for (const Zone& z : zones)
        EXPECT_EQ(PureProjection::UtmZone(z.lng), z.zone) << z.lng;

    EXPECT_EQ(PureProjection::Sign(-2.5), -1.0);
    EXPECT_EQ(PureProjection::Sign(-1e-300), -1.0);
    EXPECT_EQ(PureProjection::Sign(0.0), 1.0);
    EXPECT_EQ(PureProjection::Sign(-0.0), 1.0);
    EXPECT_EQ(PureProjection::Sign(std::numeric_limits<double>::quiet_NaN()), 1.0);
    EXPECT_EQ(PureProjection::Sign(3.0), 1.0);
}

TEST(ProjectionBase, SeriesGiveTheMeridianArcOfGRS80)
{
    const double es = 0.006694380022900681;
    const double e0 = PureProjection::SeriesE0(es);
    const double e1 = PureProjection::SeriesE1(es);
    const double e2 = PureProjection::SeriesE2(es);
    const double e3 = PureProjection::SeriesE3(es);
    const double a = 6378137.0;
    // The GRS80 meridian quadrant is 10 001 965.7293 m.
    EXPECT_NEAR(a * PureProjection::MeridianArc(e0, e1, e2, e3, kPi / 2), 10001965.7293, 0.001);
    EXPECT_EQ(PureProjection::MeridianArc(e0, e1, e2, e3, 0), 0);
    // Arc from the equator to 45 degrees on GRS80: 4 984 944.378 m.
    EXPECT_NEAR(a * PureProjection::MeridianArc(e0, e1, e2, e3, kPi / 4), 4984944.378, 0.001);

    double s = 0;
    double c = 0;
    PureProjection::SinCos(kPi / 6, s, c);
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(c, std::sqrt(3.0) / 2);
}

TEST(ProjectionBase, WrapLongitudeFoldsIntoHalfTurn)
{
    struct Case {
        double in;
        double out;
    } cases[] = {
        {3 * kPi / 2, -kPi / 2},
        {-7 * kPi / 2, kPi / 2},
        {kPi, kPi},
        {-kPi, -kPi},
        {0, 0},
        {100.5 * kPi, 0.5 * kPi},
        {-2.25 * kPi, -0.25 * kPi},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PureProjection::WrapLongitude(c.in), c.out, 1e-12) << c.in;

    // Far turns are folded in coarse steps first. The coarse steps are
    // whole turns only to double precision, so far out the angle is kept
    // only roughly, but the result is always a half turn or less.
    const double far = PureProjection::WrapLongitude(1e12);
    EXPECT_NEAR(std::remainder(1e12 - far, 2 * kPi), 0, 1e-3);
    for (double big : {1e12, -3.3e15, 5e18, -2.8e28})
        EXPECT_LE(std::fabs(PureProjection::WrapLongitude(big)), kPi) << big;
    // Values no pass can fold, and non-numbers, come back without a fault.
    EXPECT_TRUE(std::isnan(PureProjection::WrapLongitude(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isinf(PureProjection::WrapLongitude(INFINITY)));
    EXPECT_GT(std::fabs(PureProjection::WrapLongitude(1e300)), kPi);
}

class ProjectionBaseOracle : public orvane::test::Cs2csTest {};

TEST_F(ProjectionBaseOracle, EarthCentredCoordinatesMatchProj)
{
    const std::vector<orvane::test::Coord> points = {
        {54.6872, 25.2797, 120.5}, {-33.9, 151.2, 0}, {89.9, 10, 3000}, {0, -179.5, -50}, {-60, -70, 8848}};
    const auto expected = orvane::test::cs2cs("EPSG:4979", "EPSG:4978", points);
    ASSERT_EQ(expected.size(), points.size());

    const projections::MercatorProjection wgs84;
    for (size_t i = 0; i < points.size(); ++i) {
        double x = 0;
        double y = 0;
        double z = 0;
        wgs84.GeodeticToCartesian(points[i].a, points[i].b, points[i].c, x, y, z);
        EXPECT_NEAR(x, expected[i].a, 0.001) << i;
        EXPECT_NEAR(y, expected[i].b, 0.001) << i;
        EXPECT_NEAR(z, expected[i].c, 0.001) << i;

        // The one-step inverse is good to well under a millimetre near the
        // surface (1e-8 degrees is about a millimetre).
        double lat = 0;
        double lng = 0;
        wgs84.CartesianToGeodetic(x, y, z, lat, lng);
        EXPECT_NEAR(lat, points[i].a, 1e-8) << i;
        EXPECT_NEAR(lng, points[i].b, 1e-12) << i;
    }
}

}  // namespace
