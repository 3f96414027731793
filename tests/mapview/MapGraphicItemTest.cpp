// The map item: the zoom split between the core and the digital scale,
// conversions, wheel, drag and area zoom, what a paint draws (tiles, grid,
// selection), the picture kept across a zoom-in, and the refresh of the
// items placed on the map.

#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/PlacedItem.h"
#include "tests/mapview/MapViewFixture.h"
#include "tests/mapview/PaintRecorder.h"
#include "tests/support/PictureBytes.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsSceneWheelEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionGraphicsItem>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using internals::PointLatLng;
using mapcontrol::MapGraphicItem;
using orvane::test::PaintRecorder;
using orvane::test::pictureBytes;
using orvane::test::waitUntil;

namespace {

// Degrees of longitude per pixel of the 256-pixel Mercator tiles at a zoom.
double degreesPerPixel(double zoom)
{
    return 360.0 / (256.0 * std::pow(2.0, zoom));
}

class MapItem : public orvane::test::MapViewTest {
protected:
    void wheel(QPoint pos, int delta)
    {
        QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
        event.setPos(pos);
        event.setScenePos(map->mapToScene(pos));
        event.setDelta(delta);
        event.setOrientation(Qt::Vertical);
        view->scene()->sendEvent(map, &event);
    }

    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, pos, view->viewport()->mapToGlobal(pos), button, held, modifiers);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // Press at a, move to b and release there, with the modifiers held.
    void drag(QPoint a, QPoint b, Qt::KeyboardModifiers modifiers)
    {
        mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseMove, b, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, modifiers);
    }

    void paintInto(PaintRecorder& recorder)
    {
        QPainter painter(&recorder);
        QStyleOptionGraphicsItem option;
        map->paint(&painter, &option);
    }

    // The tile positions whose squares overlap the map's rectangle, found
    // from the view offset alone.
    QSet<QPair<int, int>> tilesInView() const
    {
        QSet<QPair<int, int>> tiles;
        const int width = static_cast<int>(map->MapRect().width());
        const int height = static_cast<int>(map->MapRect().height());
        for (int x = -64; x < 64; ++x) {
            for (int y = -64; y < 64; ++y) {
                const int left = (core->centreTile.X + x) * 256 + core->viewOffset.X;
                const int top = (core->centreTile.Y + y) * 256 + core->viewOffset.Y;
                if (left < width && left + 256 > 0 && top < height && top + 256 > 0)
                    tiles.insert({core->centreTile.X + x, core->centreTile.Y + y});
            }
        }
        return tiles;
    }
};

struct ZoomCase {
    double request;
    int coreZoom;
    double real;
    double digital;
    double renderScale;
    double emittedTotal;
};

TEST_F(MapItem, ZoomSplitsBetweenTheCoreAndTheDigitalScale)
{
    core->maxZoom = 19;
    QList<QList<double>> emitted;
    QObject::connect(map, &MapGraphicItem::zoomChanged,
                     [&](double total, double real, double digital) { emitted << QList<double>{total, real, digital}; });
    const ZoomCase cases[] = {
        {20, 19, 19, 1, 2.0, 20},    // one level past the core's highest
        {21, 19, 19, 2, 3.0, 21},    // every further level adds 1 to the scale
        {7, 7, 7, 0, 1.0, 7},        // an integer in range: the core alone
        {1, 2, 2, 0, 1.0, 2},        // below the lowest zoom
        {5.5, 5, 5.5, 0, 1.5, 5},    // a fraction is scaled digitally
        {19.5, 19, 19, 0.5, 2.0, 19.5},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.request);
        emitted.clear();
        map->SetZoom(c.request);
        EXPECT_EQ(core->zoom, c.coreZoom);
        EXPECT_EQ(map->ZoomReal(), c.real);
        EXPECT_EQ(map->ZoomDigi(), c.digital);
        EXPECT_EQ(map->ZoomTotal(), c.real + c.digital);
        EXPECT_EQ(map->RenderScale(), c.renderScale);
        ASSERT_EQ(emitted.size(), 1);
        EXPECT_EQ(emitted[0], (QList<double>{c.emittedTotal, c.real, c.digital}));
    }

    // The zoom in force again changes nothing and says nothing.
    emitted.clear();
    map->SetZoom(map->ZoomTotal());
    EXPECT_TRUE(emitted.isEmpty());
}

// The digital zoom magnifies only levels the map type has: OpenStreetMap
// has 21.
TEST_F(MapItem, TheDigitalZoomStopsAtTheMapTypesHighestLevel)
{
    showAt(48.85, 2.35, 12);
    core->SetMaxZoom(19);
    map->SetZoom(30);
    EXPECT_EQ(map->ZoomTotal(), 21);
    EXPECT_EQ(map->ZoomReal(), 19);
    EXPECT_EQ(map->RenderScale(), 3.0);
    for (int i = 0; i < 10; ++i)
        map->SetZoom(map->ZoomTotal() + 1);
    EXPECT_EQ(map->ZoomTotal(), 21);
    EXPECT_EQ(map->RenderScale(), 3.0);
    EXPECT_EQ(core->zoom, 19);
}

// After a map type with fewer levels the map item's zoom is the core's, so
// a step out is one level down at scale 1, not a magnification.
TEST_F(MapItem, AfterAMapTypeWithFewerLevelsTheZoomFollowsTheCore)
{
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"the map item", [&] { map->SetMapType(core::MapType::ArcGIS_Map); }},
        {"the core", [&] { core->ChangeMapType(core::MapType::ArcGIS_Map); }},
    };
    for (const auto& [name, change] : ways) {
        SCOPED_TRACE(name);
        core->ChangeMapType(core::MapType::OpenStreetMap);
        map->SetZoom(18);
        showAt(48.85, 2.35, 18);
        change();
        EXPECT_EQ(core->zoom, 13);
        EXPECT_EQ(map->ZoomReal(), 13);
        EXPECT_EQ(map->ZoomTotal(), 13);
        EXPECT_EQ(map->RenderScale(), 1.0);
        map->SetZoom(map->ZoomTotal() - 1);
        EXPECT_EQ(core->zoom, 12);
        EXPECT_EQ(map->RenderScale(), 1.0);
    }
}

// After a map type with more levels, real tiles carry what the old one
// could only magnify: with the view's highest level at 19, OpenStreetMap
// magnifies levels 20 and 21; GaoDeMap, of another projection, has all 21.
TEST_F(MapItem, AfterAMapTypeWithMoreLevelsRealTilesTakeOverTheDigitalZoom)
{
    struct Case {
        const char* way;
        double total;
        int coreZoom;
        double renderScale;
    } cases[] = {
        {"the map item", 21, 21, 1.0},
        {"the core", 21, 21, 1.0},
        {"the map item", 20.5, 20, 1.5},
    };
    showAt(48.85, 2.35, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way) + " " + std::to_string(c.total));
        core->ChangeMapType(core::MapType::OpenStreetMap);
        core->SetMaxZoom(19);
        map->SetZoom(c.total);
        ASSERT_EQ(map->ZoomReal(), 19);
        ASSERT_EQ(map->RenderScale(), 3.0);
        if (std::string(c.way) == "the map item")
            map->SetMapType(core::MapType::GaoDeMap);
        else
            core->ChangeMapType(core::MapType::GaoDeMap);
        EXPECT_EQ(core->zoom, c.coreZoom);
        EXPECT_EQ(map->ZoomTotal(), c.total);
        EXPECT_EQ(map->ZoomDigi(), 0);
        EXPECT_EQ(map->RenderScale(), c.renderScale);
        // A step out is a real level down.
        map->SetZoom(map->ZoomTotal() - 1);
        EXPECT_EQ(core->zoom, c.coreZoom - 1);
        EXPECT_EQ(map->RenderScale(), c.renderScale);
    }
}

TEST_F(MapItem, ConversionsRoundTripAndTheDigitalZoomScalesAboutTheCentre)
{
    showAt(48.85, 2.35, 12);
    // Below the map type's 21 levels, so one level of digital zoom is left.
    core->SetMaxZoom(19);
    const QRectF rect = map->MapRect();
    const QPoint centre(static_cast<int>(rect.width()) / 2, static_cast<int>(rect.height()) / 2);
    struct Scale {
        double zoom;
        double k;
    };
    for (const Scale& s : {Scale{12, 1.0}, Scale{12.5, 1.5}, Scale{core->maxZoom + 1.0, 2.0}}) {
        SCOPED_TRACE(s.zoom);
        map->SetZoom(s.zoom);
        ASSERT_EQ(map->RenderScale(), s.k);
        const double perPixel = degreesPerPixel(core->zoom) / s.k;

        // The view centre stays on the core's position at every scale.
        const PointLatLng atCentre = map->LocalToLatLng(centre.x(), centre.y());
        EXPECT_NEAR(atCentre.Lng, core->position.Lng, 2 * perPixel);
        EXPECT_NEAR(atCentre.Lat, core->position.Lat, 2 * perPixel);

        // 200 pixels east span 200 pixels' worth of longitude.
        const PointLatLng east = map->LocalToLatLng(centre.x() + 200, centre.y());
        EXPECT_NEAR(east.Lng - atCentre.Lng, 200 * perPixel, 2 * perPixel);

        for (int x = 0; x < rect.width(); x += 97) {
            for (int y = 0; y < rect.height(); y += 89) {
                const core::Point back = map->LatLngToLocal(map->LocalToLatLng(x, y));
                EXPECT_LE(std::abs(back.X - x), std::ceil(s.k)) << x << "," << y;
                EXPECT_LE(std::abs(back.Y - y), std::ceil(s.k)) << x << "," << y;
            }
        }
    }
}

TEST_F(MapItem, TheWheelZoomsPastItsThresholdAndRecentresWhenThePointerMovedBothWays)
{
    showAt(48.85, 2.35, 10);
    struct Turn {
        QPoint pos;
        int delta;
        double zoomAfter;
        bool recentres;
    };
    const Turn turns[] = {
        {{300, 200}, 120, 11, true},    // first turn: the pointer differs from no point
        {{300, 250}, 120, 12, false},   // same x: no re-centring
        {{400, 300}, 8, 12, true},      // at the threshold: no zoom, but re-centres
        {{450, 350}, -8, 12, true},
        {{460, 350}, -120, 11, false},  // same y
        {{460, 350}, -120, 10, false},  // same place
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.pos.x() * 1000 + t.delta);
        const PointLatLng before = core->position;
        const PointLatLng under = map->LocalToLatLng(t.pos.x(), t.pos.y());
        wheel(t.pos, t.delta);
        EXPECT_EQ(map->ZoomTotal(), t.zoomAfter);
        EXPECT_EQ(core->position, t.recentres ? under : before);
        EXPECT_FALSE(core->wheelZooming);
    }
}

TEST_F(MapItem, ADragKeepsTheGrabbedPointUnderThePointer)
{
    showAt(48.85, 2.35, 10);
    const PointLatLng grabbed = map->LocalToLatLng(200, 200);
    mouse(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(core->dragging);
    EXPECT_EQ(map->cursor().shape(), Qt::SizeAllCursor);
    mouse(QEvent::MouseMove, {330, 250}, Qt::LeftButton, Qt::NoModifier);
    mouse(QEvent::MouseButtonRelease, {330, 250}, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(core->dragging);
    EXPECT_EQ(map->cursor().shape(), Qt::ArrowCursor);

    const PointLatLng now = map->LocalToLatLng(330, 250);
    EXPECT_NEAR(now.Lng, grabbed.Lng, degreesPerPixel(10));
    EXPECT_NEAR(now.Lat, grabbed.Lat, degreesPerPixel(10));
    EXPECT_TRUE(map->SelectedArea().empty);
}

TEST_F(MapItem, AShiftDragZoomsToTheAreaAndAnAltDragOnlySelects)
{
    showAt(48.85, 2.35, 10);
    const PointLatLng a = map->LocalToLatLng(200, 150);
    const PointLatLng b = map->LocalToLatLng(500, 350);

    // Alt: the area is selected and drawn, the zoom stays.
    drag({200, 150}, {500, 350}, Qt::AltModifier);
    EXPECT_FALSE(core->dragging);
    EXPECT_FALSE(map->Selecting());
    const internals::RectLatLng area = map->SelectedArea();
    EXPECT_FALSE(area.empty);
    EXPECT_EQ(area.Lng, std::min(a.Lng, b.Lng));
    EXPECT_EQ(area.Lat, std::max(a.Lat, b.Lat));
    EXPECT_EQ(area.WidthLng, std::fabs(b.Lng - a.Lng));
    EXPECT_EQ(area.HeightLat, std::fabs(b.Lat - a.Lat));
    EXPECT_EQ(map->ZoomTotal(), 10);

    // Shift with the drag button selects instead of dragging, and zooms:
    // 300 x 200 pixels at zoom 10 fit the 800 x 600 view at 11, not at 12.
    mouse(QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(core->dragging);
    EXPECT_TRUE(map->Selecting());
    EXPECT_TRUE(map->SelectedArea().empty);
    mouse(QEvent::MouseMove, {500, 350}, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, {500, 350}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(map->ZoomTotal(), 11);
    EXPECT_NEAR(core->position.Lng, (a.Lng + b.Lng) / 2, 1e-9);
    EXPECT_NEAR(core->position.Lat, area.Lat - area.HeightLat / 2, 1e-9);
    EXPECT_EQ(map->SelectedArea(), area);
}

TEST_F(MapItem, TheGridLabelsEveryPaintedTileAndTheCentreOne)
{
    showAt(48.85, 2.35, 10, 700, 500);
    map->SetShowTileGridLines(true);
    PaintRecorder recorder(view->viewport()->size());
    paintInto(recorder);

    const QRegularExpression label(QStringLiteral("^(CENTER|TILE): \\{(-?\\d+),(-?\\d+)\\}$"));
    QSet<QPair<int, int>> labelled;
    int centres = 0;
    for (const QString& text : qAsConst(recorder.texts)) {
        const QRegularExpressionMatch m = label.match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        const QPair<int, int> tile{m.captured(2).toInt(), m.captured(3).toInt()};
        labelled.insert(tile);
        if (m.captured(1) == QLatin1String("CENTER")) {
            ++centres;
            EXPECT_EQ(tile, qMakePair(core->centreTile.X, core->centreTile.Y));
        } else {
            EXPECT_NE(tile, qMakePair(core->centreTile.X, core->centreTile.Y));
        }
    }
    EXPECT_EQ(centres, 1);
    EXPECT_EQ(labelled, tilesInView());
    EXPECT_EQ(recorder.texts.size(), labelled.size());

    map->SetShowTileGridLines(false);
    PaintRecorder plain(view->viewport()->size());
    paintInto(plain);
    EXPECT_TRUE(plain.texts.isEmpty());
}

TEST_F(MapItem, APaintDrawsEachTileInItsSquareAndTheSelectionOnce)
{
    showAt(48.85, 2.35, 10);
    map->SetSelectedArea(internals::RectLatLng(2.3, 48.9, 0.1, 0.1));
    PaintRecorder recorder(view->viewport()->size());
    paintInto(recorder);

    QSet<QPair<int, int>> drawn;
    for (const QRectF& target : qAsConst(recorder.pixmapTargets)) {
        EXPECT_EQ(target.size(), QSizeF(256, 256));
        const int x = static_cast<int>(std::floor((target.x() - core->viewOffset.X) / 256));
        const int y = static_cast<int>(std::floor((target.y() - core->viewOffset.Y) / 256));
        EXPECT_EQ(target.x(), x * 256 + core->viewOffset.X);
        drawn.insert({x, y});
    }
    EXPECT_EQ(drawn, tilesInView());
    EXPECT_EQ(recorder.pixmapTargets.size(), drawn.size());

    const QColor fill(50, 50, 100, 20);
    int fills = 0;
    for (const orvane::test::RecordedRect& r : qAsConst(recorder.rects))
        fills += r.brush.style() == Qt::SolidPattern && r.brush.color() == fill;
    EXPECT_EQ(fills, 1);

    // The picture shows the tiles' own pixels at their places.
    const QImage shot = render();
    int checked = 0;
    for (const QPair<int, int>& tile : drawn) {
        const auto stored = core->tileTable.FindTile(core::Point(tile.first, tile.second));
        ASSERT_TRUE(stored);
        const QImage decoded = QImage::fromData(stored->Layers().value(0));
        const QPoint inTile(20, 200);
        const QPoint at(tile.first * 256 + core->viewOffset.X + inTile.x(),
                        tile.second * 256 + core->viewOffset.Y + inTile.y());
        if (!shot.rect().contains(at))
            continue;
        EXPECT_EQ(QColor(shot.pixel(at)), QColor(decoded.pixel(inTile))) << tile.first << "," << tile.second;
        ++checked;
    }
    EXPECT_GT(checked, 4);
}

TEST_F(MapItem, TilesAreDecodedOnceUntilTheirBytesChange)
{
    showAt(48.85, 2.35, 10);
    PaintRecorder first(view->viewport()->size());
    paintInto(first);
    const int decodes = map->PixmapCache().Decodes();
    EXPECT_GE(decodes, first.pixmapTargets.size());
    EXPECT_LE(decodes, core->tileTable.Count());

    PaintRecorder again(view->viewport()->size());
    paintInto(again);
    EXPECT_EQ(map->PixmapCache().Decodes(), decodes);

    // A tile replaced at its place (a fresh fetch, another map type) is
    // decoded anew: the old picture is never shown for new bytes.
    auto replacement = std::make_shared<internals::MapTile>(core->zoom, core->centreTile);
    QImage red(256, 256, QImage::Format_RGB32);
    red.fill(Qt::red);
    replacement->AddLayer(pictureBytes(red));
    ASSERT_TRUE(core->tileTable.StoreTile(core->centreTile, replacement));
    PaintRecorder replaced(view->viewport()->size());
    paintInto(replaced);
    EXPECT_EQ(map->PixmapCache().Decodes(), decodes + 1);
    const QPoint inCentre(core->centreTile.X * 256 + core->viewOffset.X + 20,
                          core->centreTile.Y * 256 + core->viewOffset.Y + 200);
    EXPECT_EQ(QColor(render().pixel(inCentre)), QColor(Qt::red));
}

// A loader thread replaces, drops and clears tiles while the GUI thread
// paints: a paint holds the tiles and bytes it took, never pointers the
// other thread frees.
TEST_F(MapItem, PaintingWhileAnotherThreadReplacesTheTilesIsSafe)
{
    showAt(48.85, 2.35, 10);
    const QList<core::Point> visible = core->VisibleTiles();
    QList<QByteArray> pictures;
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(colour);
        pictures << pictureBytes(image);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    internals::TileTable& table = core->tileTable;
    const int zoom = core->zoom;
    std::thread loader([&] {
        for (int round = 0; !stop; ++round) {
            for (const core::Point& pos : visible) {
                auto tile = std::make_shared<internals::MapTile>(zoom, pos);
                // Fresh bytes every time, as a new fetch brings.
                tile->AddLayer(QByteArray(pictures[round % pictures.size()].constData(),
                                          pictures[round % pictures.size()].size()));
                table.StoreTile(pos, std::move(tile));
            }
            table.DropTilesNotIn(visible.mid(0, visible.size() / 2));
            if (round % 5 == 4)
                table.ClearAll();
            ++rounds;
        }
    });
    QImage canvas(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QStyleOptionGraphicsItem option;
    for (int i = 0; i < 100 || rounds < 20; ++i) {
        QPainter painter(&canvas);
        map->paint(&painter, &option);
    }
    stop = true;
    loader.join();
    EXPECT_LE(map->PixmapCache().Capacity(), mapcontrol::TilePixmapCache::kDefaultCapacity);
}

TEST_F(MapItem, AZoomInOfOneOrTwoLevelsKeepsAPictureOfTheMapAndOthersDropIt)
{
    showAt(48.85, 2.35, 10);
    core->maxZoom = 19;
    const QRectF bounds = map->boundingRect();
    struct Step {
        double zoom;
        int scale;  // 0: no picture; -1: the one before, untouched
    };
    const Step steps[] = {
        {11, 2}, {13, 4}, {16, 0}, {17, 2}, {15, 0}, {17, 4}, {18, 2}, {19, 2},
        {20, -1},  // past the core's highest level: the core stays at 19
        {19, -1},  // back to it
        {17, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.zoom);
        const qint64 before = map->lastImage.cacheKey();
        map->SetZoom(s.zoom);
        ASSERT_TRUE(waitForTiles());
        if (s.scale == 0) {
            EXPECT_TRUE(map->lastImage.isNull());
        } else if (s.scale < 0) {
            EXPECT_EQ(map->lastImage.cacheKey(), before);
        } else {
            EXPECT_NE(map->lastImage.cacheKey(), before);
            EXPECT_EQ(map->lastImage.size(),
                      QSize(qRound(bounds.width()) * s.scale, qRound(bounds.height()) * s.scale));
        }
    }
}

TEST_F(MapItem, NoPictureIsKeptBeforeTheViewStarts)
{
    map->SetZoom(3);
    EXPECT_TRUE(map->lastImage.isNull());
}

TEST_F(MapItem, TheRotatedMapCoversTheWholeView)
{
    showAt(48.85, 2.35, 10);
    const QSizeF viewSize = view->viewport()->size();
    map->SetRotate(90);
    EXPECT_NEAR(map->MapRect().width(), viewSize.height(), 1e-3);
    EXPECT_NEAR(map->MapRect().height(), viewSize.width(), 1e-3);
    EXPECT_EQ(map->rotation(), 90);
    EXPECT_EQ(core->viewRegion.Width, static_cast<int>(map->MapRect().width()));

    const QRectF turned = MapGraphicItem::RotatedBounds(QRectF(5, 6, 100, 50), 30);
    EXPECT_EQ(turned.topLeft(), QPointF(5, 6));
    EXPECT_NEAR(turned.width(), 100 * std::cos(M_PI / 6) + 50 * 0.5, 1e-4);
    EXPECT_NEAR(turned.height(), 50 * std::cos(M_PI / 6) + 100 * 0.5, 1e-4);

    // The map's centre stays at the view's centre.
    const QPointF middle = map->mapToScene(map->MapRect().center());
    EXPECT_NEAR(middle.x(), viewSize.width() / 2, 1);
    EXPECT_NEAR(middle.y(), viewSize.height() / 2, 1);
}

class Placed : public QGraphicsRectItem, public mapcontrol::PlacedItem {
public:
    Placed(int type, QGraphicsItem* parent) : QGraphicsRectItem(0, 0, 4, 4, parent), type_(type) {}
    int type() const override { return type_; }
    void RefreshPos() override { ++refreshed; }
    int refreshed = 0;

private:
    int type_;
};

TEST_F(MapItem, ViewChangesReplaceThePlacedChildrenByTheirType)
{
    int changes = 0;
    QObject::connect(map, &MapGraphicItem::mapChanged, [&] { ++changes; });
    map->Core_OnNeedInvalidation();
    EXPECT_EQ(changes, 0);

    auto* waypoint = new Placed(mapcontrol::WayPointType, map);
    auto* line = new Placed(mapcontrol::WayPointLineType, map);
    auto* home = new Placed(mapcontrol::HomeType, map);
    auto* trail = new Placed(mapcontrol::TrailLineType, map);
    new QGraphicsRectItem(0, 0, 4, 4, map);

    map->Core_OnNeedInvalidation();
    EXPECT_EQ(waypoint->refreshed, 1);
    EXPECT_EQ(line->refreshed, 1);
    EXPECT_EQ(home->refreshed, 1);
    EXPECT_EQ(trail->refreshed, 0);
    EXPECT_EQ(changes, 5);

    // A pan or zoom moves the markers, not the waypoint lines.
    map->ChildPosRefresh();
    EXPECT_EQ(waypoint->refreshed, 2);
    EXPECT_EQ(line->refreshed, 1);
    EXPECT_EQ(home->refreshed, 2);
    EXPECT_EQ(changes, 10);

    // Through the core's own signals.
    changes = 0;
    showAt(48.85, 2.35, 10);
    ASSERT_TRUE(waitUntil([&] { return changes > 0; }));
    EXPECT_GT(home->refreshed, 2);
}

}  // namespace
