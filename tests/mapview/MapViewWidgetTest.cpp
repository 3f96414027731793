// The map view widget: its state before and after it is shown, the compass,
// the diagnostics overlay, the forwarded signals and properties, and
// stopping or destroying it while the loader's threads fetch.

#include "tests/mapview/MapViewFixture.h"

#include <QApplication>
#include <QGraphicsSvgItem>
#include <QSvgRenderer>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QSignalSpy>

using mapcontrol::MapViewWidget;
using orvane::test::TileReply;
using orvane::test::waitUntil;

namespace {

// Adds nothing to the fixture. TEST_F takes the suite name from it.
class MapView : public orvane::test::MapViewTest {};

// The fixture has built the view but not shown it, so the checks here see what construction alone
// leaves behind.
TEST_F(MapView, StartsWithTheCompassAndTheMapItemsInitialRectangle)
{
    // Kept because the compass takes its scale from the size at construction. The view is resized
    // further down, and the scale is then compared with this size again.
    const QSize atConstruction = view->size();
    QGraphicsSvgItem* compass = view->Compass();
    ASSERT_NE(compass, nullptr);
    EXPECT_TRUE(compass->renderer()->isValid());
    // A widget of 800 by 600 would give 0.1 + 0.04 * 600 / 600 = 0.14. The width is multiplied by
    // a double first, so no step is an integer division.
    EXPECT_DOUBLE_EQ(compass->scale(),
                     0.1 + (atConstruction.width() * 0.05 / 1000) * atConstruction.height() / 600);
    // The centre is mapped through the item's own scale and position, so it stays at 65, 65 only
    // if the placement allows for the scale.
    const QPointF centre = compass->mapToScene(compass->boundingRect().center());
    EXPECT_NEAR(centre.x(), 65, 1e-9);
    EXPECT_NEAR(centre.y(), 65, 1e-9);
    EXPECT_EQ(compass->zValue(), 3.0);
    EXPECT_EQ(compass->opacity(), 0.6);
    EXPECT_FALSE(compass->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_EQ(compass->parentItem(), nullptr);

    EXPECT_EQ(view->DiagnosticsText(), nullptr);
    EXPECT_TRUE(view->hasMouseTracking());
    EXPECT_EQ(view->sizeHint(), QSize(1024, 1024));
    EXPECT_EQ(view->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    // There is no position to report until a mouse move reaches the view.
    EXPECT_TRUE(view->GetCurrentMousePosition().empty);
    EXPECT_EQ(view->property("MinZoom").toInt(), 2);
    EXPECT_EQ(view->property("ShowTileGridLines").toBool(), false);
    EXPECT_EQ(view->property("Zoom").toDouble(), 2.0);
    EXPECT_EQ(view->property("Rotate").toDouble(), 0.0);
    EXPECT_EQ(core->mapType, core::MapType::GoogleHybrid);
    EXPECT_EQ(map->scene(), view->scene());

    // Never shown: the map keeps its rectangle whatever the widget's size,
    // and nothing is started.
    view->resize(500, 400);
    // Lets events queued by the resize run first. Without it a late change of the rectangle or a
    // late start would slip past the two checks below.
    QApplication::processEvents();
    EXPECT_EQ(map->MapRect(), QRectF(0, 0, 1022, 680));
    EXPECT_FALSE(core->started);
    // The compass keeps the scale of the size it was made at.
    EXPECT_DOUBLE_EQ(compass->scale(),
                     0.1 + (atConstruction.width() * 0.05 / 1000) * atConstruction.height() / 600);

    // The compass goes and comes back.
    view->SetShowCompass(false);
    EXPECT_EQ(view->Compass(), nullptr);
    // Compass() is asked again after each switch. The pointer taken at the top belongs to the
    // compass that was switched off and must not be used from here on.
    view->SetShowCompass(true);
    EXPECT_NE(view->Compass(), nullptr);
}

TEST_F(MapView, WhenShownTheMapFillsTheViewAndFollowsItsSize)
{
    // The spies count only what is emitted after they are made, so they must exist before showAt,
    // which already waits for the whole load.
    QSignalSpy complete(view.get(), &MapViewWidget::OnTileLoadComplete);
    QSignalSpy start(view.get(), &MapViewWidget::OnTileLoadStart);
    QSignalSpy left(view.get(), &MapViewWidget::OnTilesStillToLoad);
    showAt(48.85, 2.35, 10, 640, 480);
    EXPECT_TRUE(core->started);
    EXPECT_EQ(view->scene()->sceneRect(), QRectF(QPointF(0, 0), view->viewport()->size()));
    EXPECT_EQ(map->MapRect(), view->scene()->sceneRect());
    // showAt waits on the core's counters and not on this signal, so the signal gets a wait of its
    // own.
    EXPECT_TRUE(waitUntil([&] { return complete.count() > 0; }));
    EXPECT_GT(start.count(), 0);
    EXPECT_GT(left.count(), 0);

    view->resize(900, 700);
    // Waits on the map's rectangle, then compares the core's region with it. The size to match is
    // the viewport's, which a frame can make smaller than the widget's 900 by 700.
    ASSERT_TRUE(waitUntil([&] { return map->MapRect().size() == QSizeF(view->viewport()->size()); }));
    EXPECT_EQ(core->viewRegion.Width, view->viewport()->width());
    EXPECT_EQ(core->viewRegion.Height, view->viewport()->height());
}

TEST_F(MapView, ForwardsTheCoresSignalsAndReportsTheRealZoom)
{
    // Shown before the spies are made, so that signals of the first load are not counted. The
    // check for exactly one zoomParts signal depends on this.
    showAt(48.85, 2.35, 10);
    QSignalSpy zoomInt(view.get(), QOverload<int>::of(&MapViewWidget::zoomChanged));
    QSignalSpy zoomParts(view.get(), QOverload<double, double, double>::of(&MapViewWidget::zoomChanged));
    QSignalSpy zoomed(view.get(), &MapViewWidget::OnMapZoomChanged);
    QSignalSpy dragged(view.get(), &MapViewWidget::OnMapDrag);
    // A connected lambda receives the point itself, while QSignalSpy would store it as a QVariant.
    QList<internals::PointLatLng> moved;
    QObject::connect(view.get(), &MapViewWidget::OnCurrentPositionChanged,
                     [&](internals::PointLatLng p) { moved << p; });
    QList<core::MapType::Types> typed;
    QObject::connect(view.get(), &MapViewWidget::OnMapTypeChanged, [&](core::MapType::Types t) { typed << t; });

    // With the highest tile zoom at 19, a request for 21 splits in two: tiles of zoom 19 and a
    // remainder of 2 made by scaling. The int signal carries 19, the three-part signal 21, 19 and
    // 2, and the Zoom property reads back the full 21.
    core->maxZoom = 19;
    view->SetZoom(21.0);
    ASSERT_TRUE(waitUntil([&] { return zoomInt.count() > 0; }));
    EXPECT_EQ(zoomInt.last().at(0).toInt(), 19);
    ASSERT_EQ(zoomParts.count(), 1);
    EXPECT_EQ(zoomParts.last(), (QList<QVariant>{21.0, 19.0, 2.0}));
    EXPECT_GT(zoomed.count(), 0);
    EXPECT_GT(dragged.count(), 0);
    EXPECT_EQ(view->property("Zoom").toDouble(), 21.0);

    view->SetZoom(12);
    EXPECT_EQ(view->property("Zoom").toDouble(), 12.0);
    // The change is made on the core, not on the view, so the signal can reach the list only by
    // being forwarded.
    core->SetPosition({48.0, 2.0});
    ASSERT_TRUE(waitUntil([&] { return !moved.isEmpty(); }));
    EXPECT_EQ(moved.last(), internals::PointLatLng(48.0, 2.0));
    core->ChangeMapType(core::MapType::OpenStreetOsm);
    ASSERT_TRUE(waitUntil([&] { return !typed.isEmpty(); }));
    EXPECT_EQ(typed.last(), core::MapType::OpenStreetOsm);
}

TEST_F(MapView, PropertiesReachTheMapItem)
{
    showAt(48.85, 2.35, 6);
    // setProperty looks the name up at run time. A misspelt or renamed property would still
    // compile and merely set a dynamic one, so the check has to read the map item.
    view->setProperty("ShowTileGridLines", true);
    EXPECT_TRUE(map->ShowTileGridLines());
    view->setProperty("Zoom", 8.0);
    EXPECT_EQ(map->ZoomTotal(), 8.0);

    // A new lowest zoom does not move the map; the next zoom change obeys it.
    view->setProperty("MinZoom", 9);
    EXPECT_EQ(map->MinZoom(), 9);
    EXPECT_EQ(map->ZoomTotal(), 8.0);
    // 5 lies below the new minimum of 9, so the total zoom and the core's whole zoom both end at
    // 9.
    view->SetZoom(5);
    EXPECT_EQ(map->ZoomTotal(), 9.0);
    EXPECT_EQ(core->zoom, 9);

    view->setProperty("Rotate", 30.0);
    EXPECT_EQ(map->MapRotation(), 30.0);
    EXPECT_EQ(map->rotation(), 30.0);
    EXPECT_EQ(view->Compass()->rotation(), 30.0);
}

TEST_F(MapView, TheMouseReportsTheGeographicPointUnderThePointer)
{
    showAt(48.85, 2.35, 10);
    int moves = 0;
    int presses = 0;
    int releases = 0;
    // Adds 1 only for a real move event, since the comparison yields 0 or 1.
    QObject::connect(view.get(), &MapViewWidget::mouseMove, [&](QMouseEvent* e) { moves += e->type() == QEvent::MouseMove; });
    QObject::connect(view.get(), &MapViewWidget::mousePress, [&](QMouseEvent*) { ++presses; });
    QObject::connect(view.get(), &MapViewWidget::mouseRelease, [&](QMouseEvent*) { ++releases; });
    const QPoint at(123, 234);
    // sendEvent delivers at once, so the results can be checked without waiting. The target is the
    // viewport, because that is where a scroll area takes its mouse events.
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_EQ(moves, 1);
    // The pointer's viewport position can serve as the map's local position because the scene
    // starts at 0, 0, has the viewport's size and is not rotated here.
    EXPECT_EQ(view->GetCurrentMousePosition(), map->LocalToLatLng(at.x(), at.y()));

    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    // The released button is named as the cause but is no longer among the buttons held, hence
    // NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    // The right button is not the drag button.
    EXPECT_FALSE(core->dragging);
}

TEST_F(MapView, TheDiagnosticsOverlayShowsTheLoadersCounters)
{
    showAt(48.85, 2.35, 10);
    view->SetShowDiagnostics(true);
    // The text item need not exist as soon as the switch is set, so its pointer is fetched only
    // after this wait.
    ASSERT_TRUE(waitUntil([&] { return view->DiagnosticsText() != nullptr; }));
    QGraphicsTextItem* text = view->DiagnosticsText();
    EXPECT_EQ(text->pos(), QPointF(10, 100));
    EXPECT_EQ(text->zValue(), 3.0);
    EXPECT_TRUE(text->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_EQ(text->defaultTextColor(), QColor(Qt::yellow));
    EXPECT_EQ(text->scene(), view->scene());

    // showAt has waited until no thread runs and nothing is pending, so these counters hold still
    // and the expected text can fix RunningThreads at 0.
    const core::TileStatistics s = core->Statistics();
    EXPECT_GT(s.tilesFromNet, 0);
    const QString expected = QStringLiteral("Network errors:%1\nEmpty Tiles:%2\nTimeOuts:%3\nRunningThreads:0\n"
                                            "TilesFromMem:%4\nTilesFromNet:%5\nTilesFromDB:%6")
                                 .arg(s.networkErrors)
                                 .arg(s.emptyTiles)
                                 .arg(s.timeOuts)
                                 .arg(s.tilesFromMem)
                                 .arg(s.tilesFromNet)
                                 .arg(s.tilesFromDB);
    // Polled, since the overlay may still show older counters. The text is read afresh on each try
    // and printed if it never matches.
    EXPECT_TRUE(waitUntil([&] { return view->DiagnosticsText()->toPlainText() == expected; }))
        << view->DiagnosticsText()->toPlainText().toStdString();

    view->SetShowDiagnostics(false);
    EXPECT_EQ(view->DiagnosticsText(), nullptr);
}

TEST_F(MapView, ClosingStopsTheLoader)
{
    // showAt cannot be used here: it returns only when the loader is idle, and then there would be
    // nothing left to stop.
    server.setDefaultReply(TileReply::png(3000));
    core->ChangeMapType(core::MapType::OpenStreetMap);
    view->resize(800, 600);
    view->show();
    // Without a thread seen running, the zeros checked after close() would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return core->Statistics().runningThreads > 0; }));
    view->close();
    // Checked with no wait: the threads must have ended by the time close() returns.
    EXPECT_EQ(core->Statistics().runningThreads, 0);
    EXPECT_EQ(core->Pending(), 0);
}

// The loader's threads are still fetching when the widget goes: they end
// before the core and the map item, and their queued repaints die with them.
TEST_F(MapView, DestroyingTheViewWhileTilesLoadIsSafe)
{
    server.setDefaultReply(TileReply::png(300));
    // Each round builds its own view and uses another zoom, 8, 9 and 10. The fixture's view is
    // never shown in this case.
    for (int round = 0; round < 3; ++round) {
        auto shown = std::make_unique<MapViewWidget>(nullptr, new mapcontrol::MapWidgetSettings);
        shown->resize(800, 600);
        shown->core->ChangeMapType(core::MapType::OpenStreetMap);
        shown->map->SetZoom(8 + round);
        shown->show();
        ASSERT_TRUE(waitUntil([&] { return shown->core->Statistics().runningThreads > 0; }));
        shown.reset();
        // Runs the event loop after the view is gone, so that an event still aimed at it would do
        // its harm inside this case. Beyond the waits nothing is asserted: a crash or a hang is
        // the failure.
        QApplication::processEvents();
    }
    // A view whose tiles keep arriving as it goes.
    server.setDefaultReply(TileReply::png(0));
    auto fast = std::make_unique<MapViewWidget>(nullptr, new mapcontrol::MapWidgetSettings);
    fast->core->ChangeMapType(core::MapType::OpenStreetMap);
    fast->show();
    // One tile is enough. Waiting for all of them would let the loader go idle before the view is
    // destroyed.
    ASSERT_TRUE(waitUntil([&] { return fast->core->tileTable.Count() > 0; }));
    fast.reset();
    QApplication::processEvents();
}

}  // namespace
