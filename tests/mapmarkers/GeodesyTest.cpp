// Great-circle bearing and destination, and the local metre conversions,
// against PROJ's geod program.

#include "map/mapcontrol/GreatCircle.h"
#include "map/mapcontrol/MetreConversions.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using internals::PointLatLng;
using orvane::test::haveProgram;
using orvane::test::runCommand;

// The sphere of the great-circle helpers, and the ellipsoid of the metre
// conversions.
const std::string sphere = "+a=6371000 +es=0";
const std::string wgs84 = "+ellps=WGS84";

// One answer of geod's inverse mode. The azimuth is the one at the first point, already brought
// into 0 to 360 by inverse().
struct Geodesic {
    double azimuth = 0;  // degrees, from north through east
    double metres = 0;
};

// Points become text in latLng(), text becomes rows of numbers in geod(), and inverse() reduces
// those rows to azimuth and distance. Answers are matched to queries by position alone, so a test
// has to compare the two sizes before it indexes.
class GeodTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a machine without geod gives one
    // clear message instead of many wrong numbers.
    void SetUp() override { ASSERT_TRUE(haveProgram("geod")) << "PROJ's geod is the oracle of these tests"; }

    // Runs geod on one line per query; one line of numbers per answer.
    static std::vector<std::vector<double>> geod(const std::string& options, const std::vector<std::string>& lines)
    {
        std::string input;
        // Each query ends in the two characters backslash and n, which the shell's printf turns
        // into a line break. The queries serve as printf's format inside single quotes, so they
        // may hold neither a percent sign nor a quote; the callers pass plain numbers.
        for (const std::string& line : lines)
            input += line + "\\n";
        // Without -f geod would print angles in degrees, minutes and seconds, which the number
        // parser below cannot read. Twelve decimals of a degree are also far finer than the 1e-8
        // the tests allow.
        const auto result =
            runCommand("printf '" + input + "' | geod " + options + " -f '%.12f' -F '%.6f'");
        // The fatal ASSERT form needs a function returning void, so a failure is only recorded
        // here and the parsing goes on.
        EXPECT_EQ(result.exitCode, 0);
        std::vector<std::vector<double>> rows;
        std::istringstream out(result.output);
        std::string row;
        while (std::getline(out, row)) {
            std::istringstream fields(row);
            std::vector<double> values;
            double v = 0;
            // Reading stops at the first field that is no number. A line of text thus leaves a
            // short or empty row and not a missing one, which keeps the later rows at their
            // places.
            while (fields >> v)
                values.push_back(v);
            rows.push_back(values);
        }
        EXPECT_EQ(rows.size(), lines.size()) << result.output;
        return rows;
    }

    // Latitude comes first, the order geod expects. The default six digits would turn 45.00072
    // into 45.0007, about two metres off, where the offset test allows some centimetres.
    static std::string latLng(const PointLatLng& p)
    {
        std::ostringstream s;
        s.precision(15);
        s << p.Lat << ' ' << p.Lng;
        return s.str();
    }

    static std::vector<Geodesic> inverse(const std::string& ellipsoid,
                                         const std::vector<std::pair<PointLatLng, PointLatLng>>& pairs)
    {
        std::vector<std::string> lines;
        for (const auto& [a, b] : pairs)
            lines.push_back(latLng(a) + ' ' + latLng(b));
        std::vector<Geodesic> answers;
        // With -I a row holds the forward azimuth, the back azimuth and the distance; the back
        // azimuth is dropped.
        for (const auto& row : geod(ellipsoid + " -I", lines)) {
            // A malformed row is left out, which makes the result shorter than the pairs and trips
            // the caller's size check. geod gives west as -90, which becomes 270 here to suit the
            // range of Bearing.
            if (row.size() == 3)
                answers.push_back({row[0] < 0 ? row[0] + 360 : row[0], row[2]});
        }
        return answers;
    }
};

// An azimuth difference folded into (-180, 180].
double AngleBetween(double a, double b)
{
    // fmod keeps the sign of its first argument, so d lies between -360 and 360 and one turn at
    // most has to be added or taken off. For 359 and 1 the difference 358 becomes -2; exactly -180
    // becomes 180.
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

TEST_F(GeodTest, BearingIsTheInitialAzimuthOfTheGreatCircle)
{
    // The four compass directions, long routes, a pair across the 180th meridian and a pair some
    // hundred metres apart.
    const std::vector<std::pair<PointLatLng, PointLatLng>> pairs = {
        {{0, 0}, {0, 1}},           {{0, 0}, {0, -1}},        {{0, 0}, {1, 0}},
        {{0, 0}, {-1, 0}},          {{52.2, 21.0}, {48.85, 2.35}}, {{-33.9, 151.2}, {40.7, -74.0}},
        {{10, 170}, {-10, -170}},   {{60, -5}, {60.001, -4.999}}, {{-45, 10}, {-46, 9}},
    };
    const auto truth = inverse(sphere, pairs);
    ASSERT_EQ(truth.size(), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const double got = mapcontrol::Bearing(pairs[i].first, pairs[i].second);
        EXPECT_GE(got, 0.0);
        EXPECT_LT(got, 360.0);
        // The difference is folded because a bearing just below 360 and an azimuth of 0 are
        // neighbours.
        EXPECT_NEAR(AngleBetween(got, truth[i].azimuth), 0.0, 1e-7) << "pair " << i;
    }
    // Due east and due west on the equator.
    EXPECT_DOUBLE_EQ(mapcontrol::Bearing({0, 0}, {0, 1}), 90.0);
    EXPECT_DOUBLE_EQ(mapcontrol::Bearing({0, 0}, {0, -1}), 270.0);
}

TEST_F(GeodTest, DestinationPointFollowsTheGreatCircleOnTheSphere)
{
    struct Case {
        PointLatLng from;
        double bearing;
        double km;
    };
    const std::vector<Case> cases = {
        {{0, 0}, 90, 111.19}, {{52.2, 21.0}, 245.5, 1367.0}, {{-33.9, 151.2}, 10, 5000},
        {{60, -5}, 359.9, 0.25}, {{-45, 10}, 180, 20},      {{10, 20}, 45, 1},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) {
        std::ostringstream s;
        s.precision(15);
        // geod takes metres and DestinationPoint kilometres, so 111.19 is sent as 111190.
        s << latLng(c.from) << ' ' << c.bearing << ' ' << c.km * 1000;
        lines.push_back(s.str());
    }
    const auto truth = geod(sphere, lines);
    ASSERT_EQ(truth.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Forward mode answers with latitude, longitude and back azimuth; the first two are what
        // the test reads.
        ASSERT_GE(truth[i].size(), 2u);
        const PointLatLng got = mapcontrol::DestinationPoint(cases[i].from, cases[i].bearing, cases[i].km);
        EXPECT_FALSE(got.empty);
        EXPECT_NEAR(got.Lat, truth[i][0], 1e-8) << "case " << i;
        // Folding makes longitudes a whole turn apart count as equal, since DestinationPoint does
        // not wrap its result.
        EXPECT_NEAR(AngleBetween(got.Lng, truth[i][1]), 0.0, 1e-8) << "case " << i;
    }
    const PointLatLng same = mapcontrol::DestinationPoint({47.5, 8.25}, 123, 0);
    EXPECT_NEAR(same.Lat, 47.5, 1e-12);
    EXPECT_NEAR(same.Lng, 8.25, 1e-12);
}

TEST_F(GeodTest, DestinationLongitudeIsNotWrapped)
{
    // 111.19 km is almost one degree of this sphere's equator, so the point lies near 180.5; a
    // wrapped result would be near -179.5 and fail.
    const PointLatLng got = mapcontrol::DestinationPoint({0, 179.5}, 90, 111.19);
    EXPECT_GT(got.Lng, 180.0);
}

// Over a few hundred metres the flat conversions agree with the geodesic
// on the WGS-84 ellipsoid to a part in ten thousand.
TEST_F(GeodTest, MetresBetweenMatchesShortGeodesics)
{
    const std::vector<std::pair<PointLatLng, PointLatLng>> pairs = {
        {{0, 0}, {0, 0.002}},           {{0, 0}, {0.002, 0}},          {{45, 7}, {45.001, 7.003}},
        {{-33.9, 151.2}, {-33.902, 151.197}}, {{60, -5}, {59.9985, -5.004}}, {{78, 15}, {78.001, 15.01}},
    };
    const auto truth = inverse(wgs84, pairs);
    ASSERT_EQ(truth.size(), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const mapcontrol::MetresEastNorth m = mapcontrol::MetresBetween(pairs[i].first, pairs[i].second);
        const double distance = std::hypot(m.east, m.north);
        // The tolerance grows with the length: 0.002 degrees on the equator are about 222.6 m,
        // which allows 0.022 m.
        EXPECT_NEAR(distance, truth[i].metres, truth[i].metres * 1e-4) << "pair " << i;
        // With east as the first argument the angle runs from north through east. It comes out as
        // -90 for west where the truth says 270, which AngleBetween evens out.
        const double azimuth = std::atan2(m.east, m.north) * 180 / M_PI;
        EXPECT_NEAR(AngleBetween(azimuth, truth[i].azimuth), 0.0, 0.02) << "pair " << i;
    }
}

TEST_F(GeodTest, SphereModelUsesTheEquatorialRadius)
{
    const std::vector<std::pair<PointLatLng, PointLatLng>> pairs = {{{0, 0}, {0, 0.002}}, {{40, 3}, {40.002, 3}}};
    const auto truth = inverse("+a=6378137 +es=0", pairs);
    ASSERT_EQ(truth.size(), pairs.size());
    // Flag 1 selects the sphere. Eastward on the equator both models share the same radius, so it
    // is the northward pair that tells them apart: at latitude 40 the sphere gives about 222.64 m
    // and the ellipsoid about 222.07 m.
    EXPECT_NEAR(mapcontrol::MetresBetween(1, pairs[0].first, pairs[0].second).east, truth[0].metres, 1e-3);
    EXPECT_NEAR(mapcontrol::MetresBetween(1, pairs[1].first, pairs[1].second).north, truth[1].metres, 1e-3);
    // Any other flag is the ellipsoid.
    const auto a = mapcontrol::MetresBetween(7, pairs[1].first, pairs[1].second);
    const auto b = mapcontrol::MetresBetween(pairs[1].first, pairs[1].second);
    EXPECT_EQ(a.north, b.north);
}

TEST_F(GeodTest, MetresAreSignedEastAndNorth)
{
    const auto m = mapcontrol::MetresBetween({45, 7}, {44.999, 6.999});
    EXPECT_LT(m.east, 0);
    EXPECT_LT(m.north, 0);
    // Swapping the points must flip both signs and leave the sizes alone.
    const auto back = mapcontrol::MetresBetween({44.999, 6.999}, {45, 7});
    EXPECT_NEAR(back.east, -m.east, 1e-9);
    EXPECT_NEAR(back.north, -m.north, 1e-9);
}

TEST_F(GeodTest, OffsetByMetresLandsWhereGeodMeasures)
{
    struct Case {
        PointLatLng from;
        double east;
        double north;
    };
    const std::vector<Case> cases = {
        {{0, 0}, 250, 0}, {{0, 0}, 0, -250}, {{45, 7}, 120, 80}, {{-33.9, 151.2}, -300, 150}, {{70, 20}, 50, -400},
    };
    std::vector<std::pair<PointLatLng, PointLatLng>> pairs;
    for (const Case& c : cases)
        pairs.push_back({c.from, mapcontrol::OffsetByMetres(c.from, c.east, c.north)});
    // geod measures from the start to the point OffsetByMetres returned, so here the case holds
    // the wanted value and geod's answer is the one under test.
    const auto truth = inverse(wgs84, pairs);
    ASSERT_EQ(truth.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const double distance = std::hypot(cases[i].east, cases[i].north);
        EXPECT_NEAR(truth[i].metres, distance, distance * 1e-4) << "case " << i;
        const double azimuth = std::atan2(cases[i].east, cases[i].north) * 180 / M_PI;
        EXPECT_NEAR(AngleBetween(truth[i].azimuth, azimuth), 0.0, 0.02) << "case " << i;
        // And back again.
        const auto m = mapcontrol::MetresBetween(cases[i].from, pairs[i].second);
        // The way back is not exact: OffsetByMetres scales east by the start latitude and
        // MetresBetween by the mean one. For 50 m east and 400 m south at latitude 70 this comes
        // to some millimetres.
        EXPECT_NEAR(m.east, cases[i].east, 0.05) << "case " << i;
        EXPECT_NEAR(m.north, cases[i].north, 0.05) << "case " << i;
    }
}

}  // namespace
