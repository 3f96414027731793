// The map view's single markers, numbered aircraft, trails, the reached and
// safety signals, the measuring item and the circle item.

#include "map/internals/PureProjection.h"
#include "map/mapcontrol/CircularFlightItem.h"
#include "map/mapcontrol/DistanceMeasureItem.h"
#include "map/mapcontrol/GCSItem.h"
#include "map/mapcontrol/GPSItem.h"
#include "map/mapcontrol/GuidedTargetItem.h"
#include "map/mapcontrol/HomeItem.h"
#include "map/mapcontrol/MetreConversions.h"
#include "map/mapcontrol/TrailGroup.h"
#include "map/mapcontrol/TrailItem.h"
#include "map/mapcontrol/TrailLineItem.h"
#include "map/mapcontrol/UAVItem.h"
#include "map/mapcontrol/WayPointItem.h"
#include "tests/map/Printers.h"
#include "tests/mapmarkers/QStringPrinter.h"
#include "tests/mapview/MapViewFixture.h"

#include <QPointer>

#include <cmath>
#include <functional>

namespace {

using internals::PointLatLng;
using mapcontrol::MapViewWidget;

// Its helpers count the map's child items directly instead of asking the view, so an item that the
// view has forgotten but not deleted still shows up in the numbers.
class MarkersTest : public orvane::test::MapViewTest {
protected:
    int childrenOfType(int type) const
    {
        int n = 0;
        for (QGraphicsItem* child : map->childItems())
            n += child->type() == type ? 1 : 0;
        return n;
    }

    // The empty groups of the numbered aircraft; trail groups aside.
    int aircraftGroups() const
    {
        int n = 0;
        // A trail group can pass the type test as well, so the cast is what keeps it out of the
        // count.
        for (QGraphicsItem* child : map->childItems())
            n += child->type() == QGraphicsItemGroup::Type && !dynamic_cast<mapcontrol::TrailGroup*>(child) ? 1 : 0;
        return n;
    }

    // Dots are children of the marker's Trail() group and segments of its TrailLines() group, so
    // both groups must exist when these helpers are called.
    static int dots(const mapcontrol::VehicleMarker* marker) { return marker->Trail()->childItems().size(); }
    static int segments(const mapcontrol::VehicleMarker* marker)
    {
        return marker->TrailLines()->childItems().size();
    }

    // The point the given metres north of p, on the sphere that the trail
    // and reach tests measure with.
    static PointLatLng north(const PointLatLng& p, double metres)
    {
        // Metres become kilometres, then an angle on a sphere of 6371 km, then degrees: 5 m are
        // about 0.000045 degrees. Moving along the meridian keeps the longitude out of the
        // distance.
        return {p.Lat + metres / 1000 / 6371.0 * 180 / M_PI, p.Lng};
    }
};

// One row per marker: how to show or hide it, how to fetch it, and the item type by which it is
// counted apart from the getter.
struct SingleMarker {
    const char* name;
    std::function<void(MapViewWidget&, bool)> show;
    std::function<QGraphicsItem*(MapViewWidget&)> get;
    int type;
};

TEST_F(MarkersTest, EachSingleMarkerAppearsOnceAndGoesWhenHidden)
{
    const std::vector<SingleMarker> markers = {
        {"home", &MapViewWidget::SetShowHome, [](MapViewWidget& v) -> QGraphicsItem* { return v.Home(); },
         mapcontrol::HomeType},
        {"gcs", &MapViewWidget::SetShowGCS, [](MapViewWidget& v) -> QGraphicsItem* { return v.GCS(); },
         mapcontrol::GCSType},
        {"guided", &MapViewWidget::SetShowGuidedTarget,
         [](MapViewWidget& v) -> QGraphicsItem* { return v.GuidedTarget(); }, mapcontrol::GuidedTargetType},
        {"measure", &MapViewWidget::SetShowDistanceMeasure,
         [](MapViewWidget& v) -> QGraphicsItem* { return v.DistanceMeasure(); }, mapcontrol::DistanceMeasureType},
        {"circle", &MapViewWidget::SetShowCircularFlight,
         [](MapViewWidget& v) -> QGraphicsItem* { return v.CircularFlight(); }, mapcontrol::CircleType},
        {"uav", &MapViewWidget::SetShowUAV, [](MapViewWidget& v) -> QGraphicsItem* { return v.UAV(); },
         mapcontrol::UAVType},
        {"gps", &MapViewWidget::SetShowUAV, [](MapViewWidget& v) -> QGraphicsItem* { return v.GPS(); },
         mapcontrol::GPSType},
    };
    // Each round leaves its marker hidden for the next. The last two rows share SetShowUAV, so the
    // gps row finds no marker at its start because the uav row has removed both.
    for (const SingleMarker& m : markers) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.get(*view), nullptr);
        m.show(*view, true);
        QGraphicsItem* first = m.get(*view);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->parentItem(), map);
        // Showing a marker twice must keep the same item. The count is needed beside the pointer,
        // as a second item on the map would not show through the getter.
        m.show(*view, true);
        EXPECT_EQ(m.get(*view), first);
        EXPECT_EQ(childrenOfType(m.type), 1);
        m.show(*view, false);
        // Hiding takes the item off the map; it does not just make it invisible.
        EXPECT_EQ(m.get(*view), nullptr);
        EXPECT_EQ(childrenOfType(m.type), 0);
    }
}

TEST_F(MarkersTest, UavPictureComesFromTheAircraftIcons)
{
    view->SetShowUAV(true);
    // The rectangle is centred on the item's origin, so a picture of 40 by 40 pixels starts at
    // -20.
    EXPECT_EQ(view->UAV()->boundingRect(), QRectF(-20, -20, 40, 40));
    view->SetUavPic(QStringLiteral("airplanepip.png"));
    EXPECT_EQ(view->UAV()->boundingRect(), QRectF(-12, -12, 24, 24));
    // The one SetUavPic call changes the GPS twin too.
    EXPECT_EQ(view->GPS()->boundingRect(), QRectF(-12, -12, 24, 24));
}

TEST_F(MarkersTest, AddingAnAircraftUnderAnIdInUseReplacesAndDeletesTheOldOne)
{
    // A QPointer turns null when its object is destroyed, so it proves the deletion and not just
    // the removal from the view's list.
    QPointer<mapcontrol::UAVItem> first = view->AddUAV(7);
    ASSERT_TRUE(first);
    // Gives the first aircraft a trail, so that the replacement happens with a dot in place.
    first->SetPosition({45, 7}, 0, Qt::red);
    EXPECT_EQ(dots(first), 1);
    QPointer<mapcontrol::UAVItem> second = view->AddUAV(7);
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(second);
    EXPECT_EQ(view->GetUAVS().size(), 1);
    EXPECT_EQ(view->GetUAVS().value(7), second.data());
    EXPECT_EQ(childrenOfType(mapcontrol::UAVType), 1);
    // One group per aircraft.
    EXPECT_EQ(aircraftGroups(), 1);

    // Here the test makes the aircraft itself and hands it to the view, which files it under the
    // id and keeps the map as its parent.
    auto* adopted = new mapcontrol::UAVItem(map, view.get(), QStringLiteral(":/uavs/images/mapquad.png"));
    view->AddUAV(8, adopted);
    EXPECT_EQ(adopted->parentItem(), map);
    EXPECT_EQ(view->GetUAVS().keys(), (QList<int>{7, 8}));

    view->DeleteUAV(7);
    // An id that is not in use must leave the other aircraft alone.
    view->DeleteUAV(99);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(view->GetUAVS().keys(), QList<int>{8});
    EXPECT_EQ(childrenOfType(mapcontrol::UAVType), 1);
    // The group of aircraft 7 went with it; the one left belongs to aircraft 8.
    EXPECT_EQ(aircraftGroups(), 1);
}

// The distances count from the start point, not from the step before, and the two counts are
// totals after the step.
struct TrailStep {
    double metresNorth;  // from the start point
    int dots;
    int segments;
};

// The aircraft drops a dot once it is strictly more than 5 m from the last
// dot; the first dot is measured from (0, 0) and gets no segment.
TEST_F(MarkersTest, DistanceTrailNeedsStrictlyMoreThanTheSpacing)
{
    const PointLatLng start(45, 7);
    // The dot at 0 makes 4.95 too near and 5.05 far enough. From there 10.05 is just 5 m away and
    // drops nothing, while 10.1 is 5.05 m away and does. Repeating 10.1 adds nothing, and going
    // back to 3 is a move of 7.1 m, so direction does not matter.
    const std::vector<TrailStep> steps = {
        {0, 1, 0}, {4.95, 1, 0}, {5.05, 2, 1}, {10.05, 2, 1}, {10.1, 3, 2}, {10.1, 3, 2}, {3, 4, 3},
    };
    view->SetShowUAV(true);
    mapcontrol::UAVItem* uav = view->UAV();
    for (size_t i = 0; i < steps.size(); ++i) {
        uav->SetPosition(north(start, steps[i].metresNorth), 10, Qt::red);
        EXPECT_EQ(dots(uav), steps[i].dots) << "step " << i;
        EXPECT_EQ(segments(uav), steps[i].segments) << "step " << i;
    }
    // The GPS twin spaces its dots 50 m apart, in green.
    mapcontrol::GPSItem* gps = view->GPS();
    gps->SetPosition(start, 0);
    // 49.5 m stay below the twin's spacing and 50.5 m exceed it. The first dot has no segment, so
    // two dots make one.
    gps->SetPosition(north(start, 49.5), 0);
    EXPECT_EQ(dots(gps), 1);
    gps->SetPosition(north(start, 50.5), 0);
    EXPECT_EQ(dots(gps), 2);
    EXPECT_EQ(segments(gps), 1);
}

TEST_F(MarkersTest, TheSamePlaceChangesNothingEvenAtAnotherAltitude)
{
    view->SetShowUAV(true);
    mapcontrol::UAVItem* uav = view->UAV();
    uav->SetPosition({45, 7}, 10, Qt::red);
    // An update counts as a move by latitude and longitude alone. Without one it is dropped whole,
    // so the altitude stays at 10. Tests that want an effect from SetPosition must therefore
    // change the coordinates.
    uav->SetPosition({45, 7}, 90, Qt::red);
    EXPECT_EQ(uav->Altitude(), 10);
    EXPECT_EQ(dots(uav), 1);
}

// atMs is a reading of the replaced clock, not a wait since the last step; the counts are totals
// after the step.
struct TimedStep {
    qint64 atMs;
    int dots;
    int segments;
};

TEST_F(MarkersTest, TimeTrailNeedsStrictlyMoreThanTheInterval)
{
    view->SetShowUAV(true);
    mapcontrol::UAVItem* uav = view->UAV();
    qint64 now = 1000;
    // The clock reads the local variable by reference, so each assignment to it moves the
    // aircraft's time and the test never has to sleep.
    uav->SetTrailClock([&now] { return now; });
    now = 2000;
    uav->SetTrailType(1);  // the interval starts now
    // The interval of 5000 ms starts at 2000, so 7000 is exactly one interval and too early, and
    // 7001 drops the first dot. That restarts the interval: 12001 is too early again and 12002 is
    // not. The long gap up to 30000 adds one dot, not one for each interval that passed.
    const std::vector<TimedStep> steps = {
        {6000, 0, 0}, {7000, 0, 0}, {7001, 1, 0}, {12001, 1, 0}, {12002, 2, 1}, {30000, 3, 2},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        now = steps[i].atMs;
        // The point moves about 11 m per step because an update at the same place would be
        // ignored. That is more than the 5 m of the distance trail, so the steps without a dot
        // also show that distance no longer matters.
        uav->SetPosition({45 + 0.0001 * i, 7}, 0, Qt::blue);
        EXPECT_EQ(dots(uav), steps[i].dots) << "step " << i;
        EXPECT_EQ(segments(uav), steps[i].segments) << "step " << i;
    }
}

TEST_F(MarkersTest, HiddenTrailsKeepGrowingAndGoWithTheirMarker)
{
    view->SetShowUAV(true);
    QPointer<mapcontrol::UAVItem> uav = view->UAV();
    uav->SetPosition({45, 7}, 0, Qt::red);
    // Both parts are hidden before the second position, so the dot and the segment it adds are
    // made while nothing is visible.
    uav->SetShowTrail(false);
    uav->SetShowTrailLine(false);
    uav->SetPosition({45.001, 7}, 0, Qt::red);
    EXPECT_FALSE(uav->Trail()->isVisible());
    EXPECT_FALSE(uav->TrailLines()->isVisible());
    EXPECT_EQ(dots(uav), 2);
    EXPECT_EQ(segments(uav), 1);

    view->SetShowUAV(false);
    EXPECT_TRUE(uav.isNull());
    // The scene lists nested items too, so dots and segments left behind under any parent would be
    // found.
    for (QGraphicsItem* item : view->scene()->items()) {
        EXPECT_FALSE(dynamic_cast<mapcontrol::TrailItem*>(item) || dynamic_cast<mapcontrol::TrailLineItem*>(item));
        EXPECT_FALSE(dynamic_cast<mapcontrol::TrailGroup*>(item));
    }
}

TEST_F(MarkersTest, DeleteTrailKeepsTheGroups)
{
    view->SetShowUAV(true);
    mapcontrol::UAVItem* uav = view->UAV();
    uav->SetPosition({45, 7}, 0, Qt::red);
    uav->SetPosition({45.001, 7}, 0, Qt::red);
    uav->DeleteTrail();
    EXPECT_EQ(dots(uav), 0);
    EXPECT_EQ(segments(uav), 0);
    // The new dot goes into the same group and is the only one, so the old dots do not come back.
    uav->SetPosition({45.002, 7}, 0, Qt::red);
    EXPECT_EQ(dots(uav), 1);
}

// The slant distance as the aircraft measures it: altitude difference in
// single precision, ground distance on the projection's sphere.
double Slant(const PointLatLng& a, int altA, const PointLatLng& b, int altB)
{
    // These steps must give the very value the aircraft computes: the reach test sets
    // reachDistance to this result and expects the comparison to fail on equality. Other rounding
    // could tip it either way.
    const float rise = float(altA - altB);
    const double ground = internals::PureProjection::DistanceKm(a, b) * 1000;
    return std::sqrt(double(rise) * double(rise) + ground * ground);
}

TEST_F(MarkersTest, WaypointsWithinReachAreReachedOnEveryUpdate)
{
    view->SetShowUAV(true);
    mapcontrol::UAVItem* uav = view->UAV();
    QList<QPair<int, mapcontrol::WayPointItem*>> reached;
    QObject::connect(view.get(), &MapViewWidget::UAVReachedWayPoint,
                     [&](int number, mapcontrol::WayPointItem* w) { reached << qMakePair(number, w); });
    const PointLatLng target(45, 7);
    mapcontrol::WayPointItem* wp = view->WPCreate(target, 20);

    const PointLatLng at = north(target, 3);
    // 3 m north and 4 m above the waypoint make a slant of about 5 m. The reach is set to that
    // same value, so the waypoint must be strictly nearer than the reach to count. The fields are
    // set before SetPosition because the check runs within it.
    uav->reachDistance = Slant(at, 24, target, 20);  // exactly at the edge
    uav->SetPosition(at, 24, Qt::red);
    EXPECT_EQ(reached.count(), 0);
    EXPECT_FALSE(wp->Reached());

    uav->reachDistance = 5.0;
    // With 2 m of height the slants are about 2.8 m and 2.2 m, both within 5 m. The second update
    // signals again although the waypoint is already marked as reached.
    uav->SetPosition(north(target, 2), 22, Qt::red);
    uav->SetPosition(north(target, 1), 22, Qt::red);
    ASSERT_EQ(reached.count(), 2);
    EXPECT_EQ(reached.at(0), qMakePair(wp->Number(), wp));
    EXPECT_EQ(reached.at(1), qMakePair(wp->Number(), wp));
    EXPECT_TRUE(wp->Reached());

    // With the flag off even a distance of zero gives no signal, so the count stays at two.
    uav->markReached = false;
    uav->SetPosition(target, 20, Qt::red);
    EXPECT_EQ(reached.count(), 2);
}

// exits is the total of signals after the step; safe is the state the marker is left in.
struct SafetyStep {
    double metresNorth;  // from the markers at (50, 50)
    int exits;
    bool safe;
};

TEST_F(MarkersTest, LeavingTheSafetyCircleIsToldOncePerExit)
{
    view->SetShowGCS(true);
    view->SetShowUAV(true);
    mapcontrol::GCSItem* gcs = view->GCS();
    EXPECT_TRUE(gcs->safe);
    QList<PointLatLng> left;
    QObject::connect(view.get(), &MapViewWidget::UAVLeftSafetyBouble, [&](PointLatLng at) { left << at; });
    const PointLatLng centre(50, 50);
    // 1100 m crosses the circle and signals; 1500 m is still outside and stays silent. Coming back
    // to 900 m sets safe again, which is what lets the move to 2000 m signal a second time.
    const std::vector<SafetyStep> steps = {
        {10, 0, true}, {1100, 1, false}, {1500, 1, false}, {900, 1, true}, {2000, 2, false}, {2100, 2, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        view->UAV()->SetPosition(north(centre, steps[i].metresNorth), 0, Qt::red);
        EXPECT_EQ(left.count(), steps[i].exits) << "step " << i;
        EXPECT_EQ(gcs->safe, steps[i].safe) << "step " << i;
    }
    // The signal carries the aircraft's position, not the centre of the circle.
    EXPECT_EQ(left.last(), north(centre, 2000));

    // With the home marker too, each circle tells of its own exit.
    view->SetShowHome(true);
    // The return to the centre puts the ground station's circle back to safe. Without it that
    // circle would still count as left, and the next move would give one signal instead of two.
    view->UAV()->SetPosition(centre, 0, Qt::red);
    left.clear();
    view->UAV()->SetPosition(north(centre, 1200), 0, Qt::red);
    EXPECT_EQ(left.count(), 2);
    EXPECT_FALSE(view->Home()->safe);
}

// Pixels per metre along the parallel of latitude 50 on the map at a total
// zoom: the Mercator world is 256 2^zoom pixels around, a parallel of the
// WGS-84 ellipsoid 2 pi N cos(latitude) metres long, and the digital zoom
// scales what the core's level shows.
double pixelsPerMetreAt50(int coreZoom, double scale)
{
    const double phi = 50 * M_PI / 180;
    // The squared eccentricity of the ellipsoid, used on the next line for n, the radius of
    // curvature across the meridian. n times the cosine of the latitude is the radius of the
    // parallel.
    const double e2 = 0.0066943799901413165;
    const double n = 6378137 / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    // At level 15 and scale 1 the world is 8388608 pixels around and the parallel about 25810 km
    // long. That gives 0.325 pixels per metre, so 1000 m span about 325 pixels.
    return 256 * std::ldexp(1.0, coreZoom) * scale / (2 * M_PI * n * std::cos(phi));
}

TEST_F(MarkersTest, GroundStationCircleHasItsSizeBeforeTheFirstRefresh)
{
    // The zoom is set before the markers exist and nothing refreshes them afterwards, so their
    // size must be worked out when they are made.
    map->SetZoom(15);
    view->SetShowGCS(true);
    view->SetShowHome(true);
    EXPECT_NEAR(view->GCS()->SafeAreaPixels(), 1000 * pixelsPerMetreAt50(15, 1), 1.5);
    // The bounds must hold the whole diameter; the floor and the two pixels leave room for
    // rounding the radius.
    EXPECT_GE(view->GCS()->boundingRect().width(), 2 * std::floor(1000 * pixelsPerMetreAt50(15, 1)) - 2);
    // The home marker shows its icon only.
    EXPECT_EQ(view->Home()->boundingRect(), QRectF(-15, -15, 30, 30));
}

// A total zoom splits into the level the core shows and a factor by which the picture of that
// level is enlarged.
struct SafeAreaCase {
    double totalZoom;
    int coreZoom;
    double scale;
};

// The safety circles span their metres on the map at every zoom, a
// fraction or digital zoom included.
TEST_F(MarkersTest, SafetyCirclesHoldTheirSizeInMetresAtEveryZoom)
{
    // Capping the core at 19 is what makes the zooms 20 and 21 digital.
    core->SetMaxZoom(19);
    view->SetShowGCS(true);
    view->SetShowHome(true);
    view->Home()->showSafeArea = true;
    // The scale is one plus what the core's level leaves over, not a power of two: 15.5 gives 1.5
    // at level 15, and 21 gives 3 at level 19.
    const SafeAreaCase cases[] = {{15, 15, 1}, {15.5, 15, 1.5}, {16, 16, 1}, {20, 19, 2}, {21, 19, 3}};
    for (const SafeAreaCase& c : cases) {
        SCOPED_TRACE(c.totalZoom);
        map->SetZoom(c.totalZoom);
        map->ChildPosRefresh();
        ASSERT_EQ(core->zoom, c.coreZoom);
        const double expected = 1000 * pixelsPerMetreAt50(c.coreZoom, c.scale);
        // A pixel of rounding at the core's level is enlarged with the picture, so the tolerance
        // grows with the scale.
        EXPECT_NEAR(view->GCS()->SafeAreaPixels(), expected, 1.5 * c.scale);
        EXPECT_NEAR(view->Home()->SafeAreaPixels(), expected, 1.5 * c.scale);
    }
}

struct MeasureCase {
    const char* name;
    double east;
    double north;
    const char* text;
};

TEST_F(MarkersTest, MeasuringTextGivesEastNorthAndDistance)
{
    // The padding is part of the expected text: the two offsets fill nine places and the distance
    // ten. The distance follows from the offsets, as in 3000 and 4000 giving 5000.
    const std::vector<MeasureCase> cases = {
        {"same point", 0, 0, "     0.00,      0.00 (      0.00)"},
        {"south-west", -120.5, -80.25, "  -120.50,    -80.25 (    144.78)"},
        {"north-east", 3000, 4000, "  3000.00,   4000.00 (   5000.00)"},
    };
    view->SetShowDistanceMeasure(true);
    mapcontrol::DistanceMeasureItem* measure = view->DistanceMeasure();
    const PointLatLng start(45, 7);
    measure->SetStart(start);
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // OffsetByMetres measures at the start latitude and the text at the
        // mean one: so the end goes where MetresBetween gives the metres.
        PointLatLng end = mapcontrol::OffsetByMetres(start, c.east, c.north);
        const auto m = mapcontrol::MetresBetween(start, end);
        // Each difference is stretched by wanted over measured metres, which brings the text to
        // the exact two decimals. A wanted zero keeps the factor 1, since the measured value is
        // zero as well and the quotient would be no number.
        end.Lng = start.Lng + (end.Lng - start.Lng) * (c.east == 0 ? 1 : c.east / m.east);
        end.Lat = start.Lat + (end.Lat - start.Lat) * (c.north == 0 ? 1 : c.north / m.north);
        measure->SetEnd(end);
        EXPECT_EQ(measure->MeasureText().toStdString(), c.text);
    }
}

TEST_F(MarkersTest, MeasuringBoundsCoverLineAndCrosses)
{
    map->SetZoom(16);
    view->SetShowDistanceMeasure(true);
    mapcontrol::DistanceMeasureItem* measure = view->DistanceMeasure();
    // With both ends at one point no line adds to the bounds, and a cross reaching seven pixels
    // each way is what remains.
    measure->SetStart({45, 7});
    measure->SetEnd({45, 7});
    EXPECT_EQ(measure->boundingRect(), QRectF(-7, -7, 14, 14));
    measure->SetEnd({44.999, 7.002});
    const core::Point a = map->LatLngToLocal({45, 7});
    const core::Point b = map->LatLngToLocal({44.999, 7.002});
    const int dx = b.X - a.X;
    const int dy = b.Y - a.Y;
    // The end must lie more than seven pixels right of and below the start, so that the line, and
    // not the cross at the start, decides how far the box reaches. South is positive here because
    // pixel rows grow downwards.
    ASSERT_GT(dx, 7);
    ASSERT_GT(dy, 7);
    EXPECT_EQ(measure->boundingRect(), QRectF(-7, -7, dx + 7, dy + 7));
}

// A non-zero pixels is the expected radius itself; zero has it computed from the metres.
struct CircleCase {
    int zoom;
    double metres;
    int pixels;  // 0: the Mercator scale at the equator decides
};

TEST_F(MarkersTest, CircleRadiusIsAtLeastOnePixel)
{
    // At zoom 2 a pixel is about 39 km wide and at zoom 10 about 153 m, so the first three radii
    // would vanish and are held at one pixel. At zoom 18 a pixel is about 0.597 m, so 100 m give
    // about 167 pixels.
    const std::vector<CircleCase> cases = {{2, 5, 1}, {2, 0, 1}, {10, 1, 1}, {18, 100, 0}, {15, 2500, 0}};
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.zoom);
        map->SetZoom(c.zoom);
        view->SetShowCircularFlight(true);
        mapcontrol::CircularFlightItem* circle = view->CircularFlight();
        circle->SetRadius(c.metres);
        const double expected = c.pixels ? c.pixels : c.metres / (2 * M_PI * 6378137 / (256 << c.zoom));
        EXPECT_NEAR(circle->RadiusPixels(), expected, 1.0);
        const int r = circle->RadiusPixels();
        EXPECT_EQ(circle->boundingRect(), QRectF(-r, -r, 2 * r, 2 * r));
        // Hiding removes the circle, so the next round gets a new one made at its own zoom.
        view->SetShowCircularFlight(false);
    }
}

TEST_F(MarkersTest, MarkersFollowTheViewAfterAZoom)
{
    map->SetZoom(12);
    view->SetShowUAV(true);
    view->SetShowGuidedTarget(true);
    // The first position leaves a dot and the second, over a kilometre on, takes the aircraft away
    // from it. The dot and the aircraft can then be checked at two different places.
    view->UAV()->SetPosition({0.05, 0.05}, 0, Qt::red);
    view->UAV()->SetPosition({0.06, 0.05}, 0, Qt::red);
    map->SetZoom(14);
    map->ChildPosRefresh();
    // The expected pixels are asked for after the zoom, so a marker that kept its old place would
    // not match.
    const core::Point uavAt = map->LatLngToLocal({0.06, 0.05});
    EXPECT_EQ(view->UAV()->pos(), QPointF(uavAt.X, uavAt.Y));
    const core::Point dotAt = map->LatLngToLocal({0.05, 0.05});
    EXPECT_EQ(view->UAV()->Trail()->childItems().first()->pos(), QPointF(dotAt.X, dotAt.Y));
    const core::Point targetAt = map->LatLngToLocal(view->GuidedTarget()->Coord());
    EXPECT_EQ(view->GuidedTarget()->pos(), QPointF(targetAt.X, targetAt.Y));
}

// recentres is about the map's position and turnsMap about its rotation; the two are independent,
// as mode 0 sets just the first.
struct FollowCase {
    int followMode;
    bool recentres;
    bool turnsMap;
};

TEST_F(MarkersTest, FollowModeDecidesWhatMovesWithTheAircraft)
{
    // Mode 7 stands for a value outside the three modes and must behave like 2, where the map
    // stays still.
    const std::vector<FollowCase> cases = {{0, true, false}, {1, true, true}, {2, false, false}, {7, false, false}};
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.followMode);
        view->SetShowUAV(true);
        mapcontrol::UAVItem* uav = view->UAV();
        // An earlier round may have moved or turned the map, so position and rotation are reset
        // before the mode is set.
        core->SetPosition({10, 10});
        view->SetRotate(0);
        uav->followMode = c.followMode;
        uav->SetPosition({10.5, 10.25}, 0, Qt::red);
        EXPECT_EQ(core->position == PointLatLng(10.5, 10.25), c.recentres);
        uav->SetHeading(30);
        // Turning the map by minus the heading makes the aircraft point up, so its own item stays
        // at 0. When the map stays still, the item itself turns to 30.
        EXPECT_EQ(view->Rotate(), c.turnsMap ? -30.0 : 0.0);
        EXPECT_EQ(uav->rotation(), c.turnsMap ? 0.0 : 30.0);
        // The GPS twin never moves the map.
        view->GPS()->followMode = c.followMode;
        view->GPS()->SetPosition({11, 11}, 0);
        EXPECT_NE(core->position, PointLatLng(11, 11));
        // Removing the aircraft gives the next round a fresh one. An aircraft kept from this round
        // would already be at (10.5, 10.25), and an update to the same place is ignored.
        view->SetShowUAV(false);
    }
}

}  // namespace
