// Waypoint numbering through the map view's insert, delete and renumber
// operations, the lines between waypoints, and the waypoint's own values,
// tooltip and drag.

#include "map/mapcontrol/WayPointItem.h"
#include "map/mapcontrol/WaypointLineItem.h"
#include "tests/map/Printers.h"
#include "tests/mapmarkers/QStringPrinter.h"
#include "tests/mapview/MapViewFixture.h"

#include <QGraphicsSceneMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

using internals::PointLatLng;
using mapcontrol::WayPointItem;
using mapcontrol::WaypointLineItem;

// Each test builds waypoints with make(), runs one operation on the map view and compares what the
// waypoints, the view's lists and its signals then report. Waypoints are told apart by their place
// in the list from make(), so a number or a line end can be checked against creation order.
// Numbering starts from the count of existing waypoints, which outlives a single table case, so
// table tests empty the view after each round. Lines may be destroyed later than they are removed,
// which is why settle() exists: it runs the pending deletions at a chosen moment.
class WaypointsTest : public orvane::test::MapViewTest {
protected:
    // Waypoints 0 to n - 1, made through the map view.
    QList<WayPointItem*> make(int n)
    {
        // The waypoints lie 0.001 degrees of latitude apart on longitude 7, with altitudes rising
        // by 1: make(3) gives latitudes 45, 45.001 and 45.002 and altitudes 100, 101 and 102. They
        // get the numbers 0 to n - 1 only if no waypoint exists beforehand.
        QList<WayPointItem*> list;
        for (int i = 0; i < n; ++i)
            list << view->WPCreate(PointLatLng(45 + 0.001 * i, 7), 100 + i);
        return list;
    }

    // The result follows the order of the list, not of the numbers, so it shows which waypoint
    // received which number.
    static QList<int> numbers(const QList<WayPointItem*>& list)
    {
        QList<int> result;
        for (WayPointItem* w : list)
            result << w->Number();
        return result;
    }

    // Lets deferred deletions run.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(WaypointsTest, NewWaypointsAreNumberedInOrder)
{
    const auto wps = make(3);
    EXPECT_EQ(numbers(wps), (QList<int>{0, 1, 2}));
    EXPECT_EQ(WayPointItem::WaypointCount(), 3);
    const auto byNumber = view->WaypointsByNumber();
    EXPECT_EQ(byNumber.keys(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(byNumber.value(1), wps[1]);
    // A new waypoint has both flags set. SetEditable() sets one and clears the other, so neither
    // of its states equals this initial one.
    for (WayPointItem* w : wps) {
        EXPECT_EQ(w->parentItem(), map);
        EXPECT_TRUE(w->flags() & QGraphicsItem::ItemIsMovable);
        EXPECT_TRUE(w->flags() & QGraphicsItem::ItemIgnoresTransformations);
    }
}

struct Renumbering {
    const char* name;
    // The action must keep the list in step with the view: a deleted waypoint is taken out first,
    // so numbers() never reads it, and an inserted one is appended, so its number comes last in
    // the expected list.
    std::function<void(mapcontrol::MapViewWidget&, QList<WayPointItem*>&)> act;
    QList<int> after;  // numbers of the five first waypoints, in creation order
};

TEST_F(WaypointsTest, NumbersStayConsistentThroughDeleteInsertAndMoves)
{
    // Inserting at 2 pushes 2, 3 and 4 up to 3, 4 and 5, and the new waypoint, last in the list,
    // has 2: {0, 1, 3, 4, 5, 2}. Moving 1 to 3 shifts the waypoints in between down, so 2 and 3
    // become 1 and 2: {0, 3, 1, 2, 4}. Moving 3 to 1 shifts 1 and 2 up instead: {0, 2, 3, 1, 4}.
    const std::vector<Renumbering> cases = {
        {"delete 2", [](auto& v, auto& w) { v.WPDelete(w.takeAt(2)); }, {0, 1, 2, 3}},
        {"delete 0", [](auto& v, auto& w) { v.WPDelete(w.takeAt(0)); }, {0, 1, 2, 3}},
        {"delete 4", [](auto& v, auto& w) { v.WPDelete(w.takeAt(4)); }, {0, 1, 2, 3}},
        {"insert at 2",
         [](auto& v, auto& w) { w << v.WPInsert(PointLatLng(1, 1), 10, 2); },
         {0, 1, 3, 4, 5, 2}},
        {"insert at 0", [](auto& v, auto& w) { w << v.WPInsert(0); }, {1, 2, 3, 4, 5, 0}},
        {"insert at the end", [](auto& v, auto& w) { w << v.WPInsert(5); }, {0, 1, 2, 3, 4, 5}},
        {"move 1 to 3", [](auto& v, auto& w) { v.WPRenumber(*w[1], 3); }, {0, 3, 1, 2, 4}},
        {"move 3 to 1", [](auto& v, auto& w) { v.WPRenumber(*w[3], 1); }, {0, 2, 3, 1, 4}},
        {"move 0 to 4", [](auto& v, auto& w) { v.WPRenumber(*w[0], 4); }, {4, 0, 1, 2, 3}},
        {"move 4 to 0", [](auto& v, auto& w) { v.WPRenumber(*w[4], 0); }, {1, 2, 3, 4, 0}},
        {"move 2 to 2", [](auto& v, auto& w) { v.WPRenumber(*w[2], 2); }, {0, 1, 2, 3, 4}},
    };
    for (const Renumbering& c : cases) {
        SCOPED_TRACE(c.name);
        auto wps = make(5);
        c.act(*view, wps);
        EXPECT_EQ(numbers(wps), c.after);
        // Unique numbers: a line can join any two of them.
        EXPECT_EQ(view->WaypointsByNumber().size(), c.after.size());
        // The next case needs a count of zero, or its make(5) would not start at number 0.
        view->WPDeleteAll();
        EXPECT_EQ(WayPointItem::WaypointCount(), 0);
        EXPECT_TRUE(view->WaypointsByNumber().isEmpty());
    }
}

TEST_F(WaypointsTest, InsertAndDeleteAreSignalledWithTheirNumbers)
{
    make(3);
    // The spies are attached after make(), so the three creations are not counted.
    QSignalSpy inserted(view.get(), &mapcontrol::MapViewWidget::WPInserted);
    QSignalSpy deleted(view.get(), &mapcontrol::MapViewWidget::WPDeleted);
    QSignalSpy renumbered(view.get(), &mapcontrol::MapViewWidget::WPNumberChanged);
    WayPointItem* w = view->WPInsert(PointLatLng(2, 2), 5, QStringLiteral("x"), 1);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).toInt(), 1);
    // The insert numbers the waypoint before it is connected.
    EXPECT_EQ(renumbered.count(), 0);
    // The waypoint at 0 has to step up to 1 here, yet one signal is expected: it carries the old
    // and the new number of the waypoint that was asked to move.
    view->WPRenumber(*w, 0);
    ASSERT_EQ(renumbered.count(), 1);
    EXPECT_EQ(renumbered.at(0).at(0).toInt(), 1);
    EXPECT_EQ(renumbered.at(0).at(1).toInt(), 0);
    view->WPDelete(w);
    ASSERT_EQ(deleted.count(), 1);
    // The number reported is the one held at deletion, 0 after the move, not the 1 it was inserted
    // with.
    EXPECT_EQ(deleted.at(0).at(0).toInt(), 0);
}

TEST_F(WaypointsTest, CounterNumbersByHowManyWaypointsExist)
{
    auto wps = make(3);
    // Deleted without telling the others: they keep 1 and 2.
    delete wps.takeAt(0);
    // Two waypoints are left, so the count gives 2, although the last of them already has that
    // number. Numbers close up when a waypoint is removed through WPDelete(), not when it is
    // deleted directly.
    WayPointItem* fresh = view->WPCreate();
    EXPECT_EQ(fresh->Number(), 2);
    EXPECT_EQ(numbers(wps), (QList<int>{1, 2}));
}

struct LineCase {
    const char* name;
    std::function<void(mapcontrol::MapViewWidget&, const QList<WayPointItem*>&)> act;
    QList<QPair<int, int>> lines;  // the waypoints (by creation index) each line joins
};

TEST_F(WaypointsTest, LinesAreMadeOnceAndRejoinedAroundARemovedWaypoint)
{
    // Removing at the middle waypoint replaces its two lines with one from 0 to 2; at an end there
    // is a single neighbour, so nothing is rejoined. In "one deleted", the line from 1 to 2 is
    // found with its ends given in reverse, and the request for 2 and 0, which no line joins,
    // changes nothing.
    const std::vector<LineCase> cases = {
        {"no second line, either way",
         [](auto& v, auto& w) {
             v.WPLineCreate(w[0], w[1], Qt::red);
             v.WPLineCreate(w[0], w[1], Qt::red);
             v.WPLineCreate(w[1], w[0], Qt::blue);
         },
         {{0, 1}}},
        {"middle removed",
         [](auto& v, auto& w) {
             v.WPLineCreate(w[0], w[1], Qt::red);
             v.WPLineCreate(w[1], w[2], Qt::red);
             v.WPLinesRemoveAt(w[1]);
         },
         {{0, 2}}},
        {"end removed",
         [](auto& v, auto& w) {
             v.WPLineCreate(w[0], w[1], Qt::red);
             v.WPLineCreate(w[1], w[2], Qt::red);
             v.WPLinesRemoveAt(w[2]);
         },
         {{0, 1}}},
        {"one deleted",
         [](auto& v, auto& w) {
             v.WPLineCreate(w[0], w[1], Qt::red);
             v.WPLineCreate(w[1], w[2], Qt::red);
             v.WPLineDelete(w[2], w[1]);
             v.WPLineDelete(w[2], w[0]);
         },
         {{0, 1}}},
        {"all deleted",
         [](auto& v, auto& w) {
             v.WPLineCreate(w[0], w[1], Qt::red);
             v.WPLineCreate(w[1], w[2], Qt::red);
             v.WPLinesDeleteAll();
         },
         {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto wps = make(3);
        c.act(*view, wps);
        QList<QPair<int, int>> got;
        // Each pair is From() then To(), so the direction of a line and the order of the view's
        // list are checked as well.
        for (WaypointLineItem* line : view->WaypointLines())
            got << qMakePair(wps.indexOf(line->From()), wps.indexOf(line->To()));
        EXPECT_EQ(got, c.lines);
        // Counting the map's children by type catches a line that left the view's list but stayed
        // on the map. settle() is not called first, so a removed line has to leave the map at
        // once.
        int onMap = 0;
        for (QGraphicsItem* child : map->childItems())
            onMap += child->type() == mapcontrol::WayPointLineType ? 1 : 0;
        EXPECT_EQ(onMap, c.lines.size());
        view->WPLinesDeleteAll();
        view->WPDeleteAll();
    }
}

TEST_F(WaypointsTest, RejoiningLineIsGreen)
{
    const auto wps = make(3);
    // Both original lines are red, so green cannot have been taken over from either of them.
    view->WPLineCreate(wps[0], wps[1], Qt::red);
    view->WPLineCreate(wps[1], wps[2], Qt::red);
    view->WPLinesRemoveAt(wps[1]);
    ASSERT_EQ(view->WaypointLines().size(), 1);
    EXPECT_EQ(view->WaypointLines().first()->pen().color(), QColor(Qt::green));
}

// A waypoint deleted under its lines: each line operation and the map's
// refresh find the line gone or going, and never read the waypoint.
TEST_F(WaypointsTest, LinesOutliveNoneOfTheirWaypoints)
{
    // By the time an action runs, the middle waypoint is out of the list, so w[0] and w[1] are the
    // waypoints created first and last. "create" therefore joins the two survivors, and "delete"
    // names a pair that had no line.
    const std::vector<std::pair<const char*, std::function<void(mapcontrol::MapViewWidget&, QList<WayPointItem*>&)>>>
        uses = {
            {"create", [](auto& v, auto& w) { v.WPLineCreate(w[0], w[1], Qt::red); }},
            {"delete", [](auto& v, auto& w) { v.WPLineDelete(w[0], w[1]); }},
            {"remove at", [](auto& v, auto& w) { v.WPLinesRemoveAt(w[0]); }},
            {"delete all", [](auto& v, auto&) { v.WPLinesDeleteAll(); }},
            {"refresh", [](auto& v, auto&) { v.map->Core_OnNeedInvalidation(); }},
        };
    // The first round uses the lines while their deletion may still be pending, the second after
    // it has been carried out.
    for (bool settled : {false, true}) {
        for (const auto& [name, use] : uses) {
            SCOPED_TRACE(std::string(name) + (settled ? " after deferred deletes" : " at once"));
            auto wps = make(3);
            view->WPLineCreate(wps[0], wps[1], Qt::red);
            view->WPLineCreate(wps[1], wps[2], Qt::red);
            // A QPointer becomes null when its object is destroyed, so the line's end can be
            // checked without touching the line.
            QPointer<WaypointLineItem> first = view->WaypointLines().value(0);
            view->WPDelete(wps.takeAt(1));
            if (settled) {
                settle();
                EXPECT_TRUE(first.isNull());
            }
            use(*view, wps);
            settle();
            EXPECT_TRUE(first.isNull());
            // Only "create" adds a line after the deletion; a line still listed must have both of
            // its waypoints.
            for (WaypointLineItem* line : view->WaypointLines())
                EXPECT_TRUE(line->Joined());
            view->WPLinesDeleteAll();
            view->WPDeleteAll();
            settle();
        }
    }
    // After deleting every waypoint no line stays.
    auto wps = make(2);
    view->WPLineCreate(wps[0], wps[1], Qt::red);
    view->WPDeleteAll();
    // No settle() comes before this check: the list must be empty even if line objects still await
    // deletion.
    EXPECT_TRUE(view->WaypointLines().isEmpty());
}

TEST_F(WaypointsTest, LineFollowsItsWaypoints)
{
    // At zoom 15, on 256-pixel Mercator tiles, the 0.003 degrees of longitude moved below are
    // about 70 pixels, so a line that did not follow would clearly differ.
    map->SetZoom(15);
    const auto wps = make(2);
    view->WPLineCreate(wps[0], wps[1], Qt::red);
    WaypointLineItem* line = view->WaypointLines().first();
    wps[1]->SetCoord(PointLatLng(45.002, 7.003));
    const core::Point a = map->LatLngToLocal(wps[0]->Coord());
    const core::Point b = map->LatLngToLocal(PointLatLng(45.002, 7.003));
    EXPECT_EQ(line->line(), QLineF(a.X, a.Y, b.X, b.Y));
    EXPECT_TRUE(line->ConnectsTo(0));
    EXPECT_TRUE(line->ConnectsTo(1));
    EXPECT_FALSE(line->ConnectsTo(2));
}

TEST_F(WaypointsTest, ToolTipShowsTheValues)
{
    // The %1 in the description must come out unchanged. A text built with chained QString::arg()
    // calls could put a later value in its place.
    WayPointItem* w = view->WPCreate(PointLatLng(45.5, -7.25), 120, QStringLiteral("gate %1"));
    w->SetHeading(12.5f);
    EXPECT_EQ(w->toolTip(), QStringLiteral("WayPoint Number: 0\nDescription: gate %1\nCoordinate: 45.500000   "
                                           "-7.250000\nAltitude: 120 m (MSL)\nHeading: 12.5 deg"));
    // The relative altitude is kept and added to the reference: 460 means a reference of 400
    // before the test sets one, and a reference of 0.25 then gives 60.25.
    w->SetRelativeAltitude(60);
    EXPECT_EQ(w->Altitude(), 460.0);
    w->SetReferenceAltitude(0.25);
    EXPECT_EQ(w->Altitude(), 60.25);
}

TEST_F(WaypointsTest, ValuesChangesAreForwardedByTheMapView)
{
    WayPointItem* w = make(1).first();
    QSignalSpy values(view.get(), &mapcontrol::MapViewWidget::WPValuesChanged);
    // Each value differs from what make() set, so the three setters are three real changes with
    // one signal each.
    w->SetAltitude(3);
    w->SetDescription(QStringLiteral("d"));
    w->SetCoord(PointLatLng(1, 2));
    EXPECT_EQ(values.count(), 3);
}

TEST_F(WaypointsTest, ReachedShowsTheGreenMarkerUntilCleared)
{
    WayPointItem* w = make(1).first();
    const QRectF plain = w->boundingRect();
    EXPECT_EQ(plain, QRectF(-16, -32, 32, 32));
    w->SetReached(true);
    EXPECT_TRUE(w->Reached());
    // Both rectangles have the middle of their bottom edge at the item's origin, so the larger
    // marker still points at the same place on the map.
    EXPECT_EQ(w->boundingRect(), QRectF(-20, -40, 40, 40));
    w->SetReached(false);
    EXPECT_EQ(w->boundingRect(), plain);
}

TEST_F(WaypointsTest, EditableDecidesMovingAndTransformations)
{
    WayPointItem* w = make(1).first();
    w->SetEditable(true);
    EXPECT_TRUE(w->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_FALSE(w->flags() & QGraphicsItem::ItemIgnoresTransformations);
    w->SetEditable(false);
    EXPECT_FALSE(w->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(w->flags() & QGraphicsItem::ItemIgnoresTransformations);
}

TEST_F(WaypointsTest, HidingTheMarkerHidesTheNumberToo)
{
    WayPointItem* w = make(1).first();
    EXPECT_EQ(w->childItems().size(), 2);  // number label and its background
    // The label and its background are no longer children while the marker is hidden, but the
    // bounding rectangle keeps its size.
    w->SetMarkerVisible(false);
    EXPECT_TRUE(w->childItems().isEmpty());
    EXPECT_EQ(w->boundingRect(), QRectF(-16, -32, 32, 32));
    w->SetMarkerVisible(true);
    EXPECT_EQ(w->childItems().size(), 2);
}

// Drags the waypoint with the mouse on a shown map; the drag label shows the
// offset from the waypoint numbered one less.
TEST_F(WaypointsTest, DraggingMovesTheWaypointAndLabelsTheOffset)
{
    ASSERT_TRUE(server.enableTls()) << "the openssl program makes the test certificate";
    server.trustCertificate();
    // The view is centred on waypoint 0; at zoom 16 waypoint 1 lies about 66 pixels above it.
    showAt(45, 7, 16);
    const auto wps = make(2);
    WayPointItem* w = wps[1];
    QSignalSpy edits(w, &WayPointItem::WPEdit);
    // The marker reaches from 32 pixels above the origin down to it, so a point 10 pixels up is
    // inside the marker rather than on its edge.
    const QPoint from = view->mapFromScene(w->scenePos() + QPointF(0, -10));
    const QPoint to = from + QPoint(40, 25);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_TRUE(w->Dragging());
    // The left button must be among the held buttons, since QGraphicsItem moves an item only while
    // it is down.
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QMouseEvent moveAgain(QEvent::MouseMove, to + QPoint(1, 1), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &moveAgain);
    QString label;
    for (QGraphicsItem* child : w->childItems()) {
        // The waypoint has other children, so the drag label is recognised by its text.
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(child); text && text->text().contains("dx="))
            label = text->text();
    }
    EXPECT_TRUE(label.startsWith(QStringLiteral(" ") + QString::number(w->Coord().Lat, 'f', 6)));
    EXPECT_TRUE(label.contains(QStringLiteral(", dis="))) << label.toStdString();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to + QPoint(1, 1));
    EXPECT_FALSE(w->Dragging());
    // The coordinate is compared exactly, so the expected one is made from the item's position cut
    // to whole pixels.
    const core::Point now(int(w->pos().x()), int(w->pos().y()));
    const PointLatLng expected = map->LocalToLatLng(now.X, now.Y);
    EXPECT_EQ(w->Coord(), expected);
    EXPECT_NE(w->Coord(), PointLatLng(45.001, 7));
    EXPECT_EQ(w->childItems().size(), 2);  // the drag label is gone
    // The marker has moved, so the place to click is worked out again. The spy has listened since
    // before the drag, so a count of 1 also shows that dragging asks for no edit.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(w->scenePos() + QPointF(0, -10)));
    EXPECT_EQ(edits.count(), 1);
}

}  // namespace
