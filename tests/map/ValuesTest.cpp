/*
 * Pins down the small value types of the map: integer points and pixel rectangles, and geographic
 * points, rectangles and spans. The cases check construction, equality, hashing, ordering and
 * arithmetic, mostly through tables of inputs and expected results. Equality and hashing are
 * tested together because the types serve as container keys: values that compare equal must hash
 * alike, and the empty flag must influence neither. The rest covers the edges where plain
 * arithmetic misleads, such as negative halves, touching rectangles, NaN and degrees too large for
 * an integer.
 */
#include "map/core/Point.h"
#include "map/internals/PixelRect.h"
#include "map/internals/PointLatLng.h"
#include "map/internals/RectLatLng.h"
#include "map/internals/SpanLatLng.h"
#include "tests/map/Printers.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using core::Point;
using internals::PixelRect;
using internals::PointLatLng;
using internals::RectLatLng;
using internals::SpanLatLng;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PointValue, EmptyOnlyWhenDefaultMadeAndNeverCompared)
{
    // The flag records how a point was made, not its coordinates: an explicit (0, 0) is a real
    // place, while a default-made point is empty yet still compares equal to it.
    EXPECT_TRUE(Point().empty);
    EXPECT_TRUE(Point::Empty.empty);
    EXPECT_FALSE(Point(0, 0).empty);
    EXPECT_FALSE(Point(core::IntSize(3, 4)).empty);
    EXPECT_EQ(Point(), Point(0, 0));
    EXPECT_EQ(Point(core::IntSize(3, 4)), Point(3, 4));
    EXPECT_NE(Point(1, 0), Point(0, 1));
}

TEST(PointValue, UnpacksSignedHalvesOfOneWord)
{
    // The low 16 bits are X and the high 16 bits are Y, each read as signed. 0xFFFF0001 thus gives
    // X = 0x0001 = 1 and Y = 0xFFFF = -1.
    struct Case {
        int packed;
        int x;
        int y;
    } cases[] = {
        {-65535, 1, -1},       // 0xFFFF0001
        {65535, -1, 0},        // 0x0000FFFF
        {0x00020003, 3, 2},
        {0x7FFF8000, -32768, 32767},
        {INT_MIN, 0, -32768},  // 0x80000000
        {-1, -1, -1},
    };
    for (const Case& c : cases) {
        const Point p(c.packed);
        EXPECT_EQ(p.X, c.x) << c.packed;
        EXPECT_EQ(p.Y, c.y) << c.packed;
        EXPECT_FALSE(p.empty);
    }
}

TEST(PointValue, HashIsXorOfCoordinates)
{
    // Equal coordinates cancel, so every point on the diagonal hashes to 0 with seed 0; 1 xor 2
    // gives 3. The seed takes part too, as the last check shows.
    EXPECT_EQ(qHash(Point(5, 5), 0), 0u);
    EXPECT_EQ(qHash(Point(0, 0), 0), 0u);
    EXPECT_EQ(qHash(Point(1, 2), 0), 3u);
    EXPECT_EQ(qHash(Point(-1, 0), 0), 0xFFFFFFFFu);
    EXPECT_NE(qHash(Point(1, 2), 7), qHash(Point(1, 2), 0));

    // Colliding hashes must still keep the points apart as keys.
    QSet<Point> tiles{Point(5, 5), Point(0, 0), Point(3, 3), Point(0, 0)};
    // Four points go in, but (0, 0) is there twice. Three are left, all with the same unseeded
    // hash, so only equality tells them apart.
    EXPECT_EQ(tiles.size(), 3);
    EXPECT_TRUE(tiles.contains(Point()));
}

TEST(PixelRectValue, IntersectUnionAndBuilders)
{
    // Rectangles are x, y, width, height. Touching edges give a zero-width intersection that keeps
    // its place, while a gap of one pixel gives all zeros. In the last row x runs from -5 to 5 and
    // from 0 to 10, so the overlap is 5 wide and the union 15.
    struct Case {
        PixelRect a;
        PixelRect b;
        PixelRect intersection;
        PixelRect unionRect;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, {0, 0, 15, 10}},  // touching edge
        {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}, {0, 0, 16, 10}},   // apart
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},    // inside
        {{-5, -5, 10, 10}, {0, 2, 10, 10}, {0, 2, 5, 3}, {-5, -5, 15, 17}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelRect::Intersect(c.a, c.b), c.intersection);
        EXPECT_EQ(PixelRect::Intersect(c.b, c.a), c.intersection);
        EXPECT_EQ(PixelRect::Union(c.a, c.b), c.unionRect);
    }
    EXPECT_EQ(PixelRect::FromLTRB(1, 2, 11, 7), PixelRect(1, 2, 10, 5));
    // Inflating moves each side outward, so the size grows by twice the amount: x = 10 - 2 = 8 and
    // width = 4 + 2 * 2 = 8.
    EXPECT_EQ(PixelRect::Inflate({10, 10, 4, 4}, 2, 3), PixelRect(8, 7, 8, 10));
    EXPECT_NE(PixelRect(1, 2, 3, 4), PixelRect(1, 2, 3, 5));
}

TEST(RectHash, PixelAndGeographicRectanglesMixAlike)
{
    // Expected values worked out by hand from the rotate-and-xor mixing.
    EXPECT_EQ(qHash(PixelRect(1, 2, 3, 4), 0), 201343489u);
    // With seed 0 the fields are xored after rotating y left by 13, width by 26 and height by 7.
    // For (1, 2, 3, 4) that is 1 + 16384 + 201326592 + 512 = 201343489. A negative y checks that
    // the bits wrap round instead of being lost or sign-filled.
    EXPECT_EQ(qHash(PixelRect(1, -2, 3, 4), 0), 4093631998u);
    EXPECT_EQ(qHash(PixelRect(-7, 100, -1, 65536), 0), 9207814u);
    EXPECT_EQ(qHash(PixelRect::Empty, 0), 0u);

    // Degrees are truncated toward zero before mixing.
    EXPECT_EQ(qHash(RectLatLng(1.9, -2.7, 3.2, 4.99), 0), 4093631998u);
    // A 64-bit integer part keeps only its low word.
    EXPECT_EQ(qHash(RectLatLng(5e9, 0, 0, 0), 0), 705032704u);
    EXPECT_EQ(qHash(RectLatLng::Empty, 0), 0u);
    EXPECT_NE(qHash(RectLatLng(1.9, -2.7, 3.2, 4.99), 9), 4093631998u);
}

TEST(RectHash, NonNumbersAndHugeDegreesHashWithoutFault)
{
    // NaN and values past the 64-bit range have no integer part; hashing
    // them must neither trap nor depend on the conversion's whim.
    EXPECT_EQ(qHash(RectLatLng(kNaN, 0, 0, 0), 0), qHash(RectLatLng(0, 0, 0, 0), 0));
    // Past the range the nearest 64-bit bound stands in: all ones or all
    // zeros in the low word.
    EXPECT_EQ(qHash(RectLatLng(kNaN, kNaN, kNaN, kNaN), 0), 0u);
    // The upper 64-bit bound has a low word of all ones, the same bits as a pixel x of -1.
    EXPECT_EQ(qHash(RectLatLng(1e300, 0, 0, 0), 0), qHash(PixelRect(-1, 0, 0, 0), 0));
    EXPECT_EQ(qHash(RectLatLng(-INFINITY, 0, 0, 0), 0), 0u);
}

TEST(GeoValues, EqualityIgnoresEmptyAndNaNIsNeverEqual)
{
    PointLatLng flagged(1, 2);
    flagged.empty = true;
    EXPECT_EQ(flagged, PointLatLng(1, 2));
    EXPECT_EQ(PointLatLng(), PointLatLng(0, 0));
    EXPECT_TRUE(PointLatLng::Empty.empty);
    EXPECT_FALSE(PointLatLng(0, 0).empty);

    const PointLatLng nan(kNaN, 2);
    // NaN differs even from itself, so == must compare the fields with no shortcut for the same
    // object, and != must stay its exact opposite.
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);

    EXPECT_EQ(RectLatLng(1, 2, 3, 4), RectLatLng(1, 2, 3, 4));
    EXPECT_NE(RectLatLng(1, 2, 3, 4), RectLatLng(1, 2, 3, 5));
    EXPECT_NE(RectLatLng(kNaN, 2, 3, 4), RectLatLng(kNaN, 2, 3, 4));
    EXPECT_EQ(RectLatLng::Empty, RectLatLng(0, 0, 0, 0));
    EXPECT_TRUE(RectLatLng::Empty.empty);
    EXPECT_FALSE(RectLatLng(0, 0, 0, 0).empty);

    EXPECT_EQ(SpanLatLng(1, 2), SpanLatLng(1, 2));
    EXPECT_NE(SpanLatLng(kNaN, 2), SpanLatLng(kNaN, 2));
    EXPECT_EQ(SpanLatLng::Empty, SpanLatLng());
}

TEST(GeoValues, OrderingIsLatitudeThenLongitude)
{
    // Longitude decides only between equal latitudes: (1, 9) comes before (2, 0). A NaN latitude
    // is neither less nor greater, so such points have no usable place in a sorted container.
    struct Case {
        PointLatLng a;
        PointLatLng b;
        bool less;
        bool greater;
    } cases[] = {
        {{1, 9}, {2, 0}, true, false},
        {{2, 0}, {1, 9}, false, true},
        {{1, 1}, {1, 2}, true, false},
        {{1, 2}, {1, 1}, false, true},
        {{1, 1}, {1, 1}, false, false},
        {{kNaN, 1}, {1, 1}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.a.Lat << "," << c.a.Lng << " vs " << c.b.Lat << "," << c.b.Lng;
        EXPECT_EQ(c.a > c.b, c.greater) << c.a.Lat << "," << c.a.Lng << " vs " << c.b.Lat << "," << c.b.Lng;
    }
}

TEST(GeoValues, SpansMoveSouthEastAndAddFieldByField)
{
    // Setting the fields by hand leaves the empty flag on, which shows that the sums below come
    // out as non-empty points even from an empty start.
    PointLatLng start;  // empty
    start.Lat = 10;
    start.Lng = 20;
    const PointLatLng plus = start + SpanLatLng(1, 2);
    const PointLatLng minus = start - SpanLatLng(1, 2);
    // Adding a span lowers the latitude and raises the longitude: 10 - 1 = 9 and 20 + 2 = 22.
    // Subtracting does the reverse.
    EXPECT_EQ(plus, PointLatLng(9, 22));
    EXPECT_EQ(minus, PointLatLng(11, 18));
    EXPECT_FALSE(plus.empty);
    EXPECT_FALSE(minus.empty);

    EXPECT_EQ(SpanLatLng(1, 2) + SpanLatLng(0.5, -4), SpanLatLng(1.5, -2));
    EXPECT_EQ(SpanLatLng(1, 2) - SpanLatLng(0.5, -4), SpanLatLng(0.5, 6));
}

}  // namespace
