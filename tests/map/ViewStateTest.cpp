// The view state of a map view: which tiles a view asks for, how zoom,
// map type, size and drags change it, and the signals they send.

#include "tests/map/CoreFixture.h"
#include "tests/map/Printers.h"

#include <QCoreApplication>

#include <cmath>

using core::MapType;
using core::Point;
using internals::PointLatLng;
using orvane::test::runEventsUntil;

namespace {

class ViewState : public orvane::test::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The view's requests run against an empty cache and nothing else,
        // once each.
        service->accessMode = core::TileAccess::DatabaseOnly;
        service->retries = 0;
    }
    // Lets the loader runs finish and their signals arrive, then forgets
    // them, so the log holds what the next call sends itself.
    void settle()
    {
        ASSERT_TRUE(runEventsUntil([&] { return core->Statistics().runningThreads == 0 && core->Pending() == 0; }));
        QCoreApplication::processEvents();
        log.clear();
    }
    QList<Point> block(Point centre, int span)
    {
        QList<Point> tiles;
        for (int dx = -span; dx <= span; ++dx) {
            for (int dy = -span; dy <= span; ++dy)
                tiles << Point(centre.X + dx, centre.Y + dy);
        }
        return tiles;
    }
};

TEST_F(ViewState, AViewAsksForTheTilesAroundItsCentre)
{
    openView(MapType::OpenStreetMap, 45, 10, 5);
    EXPECT_EQ(core->tileSpan.Width, 2);
    EXPECT_EQ(core->tileSpan.Height, 2);
    // (45, 10) lies in tile (16, 11) of the 32 x 32 tiles of zoom 5.
    EXPECT_EQ(core->centreTile, Point(16, 11));
    EXPECT_EQ(core->VisibleTiles(), block({16, 11}, 2));

    // At a corner of the world the tiles that do not exist are left out.
    core->SetPosition({85, -177});
    QList<Point> corner;
    for (int x = 0; x <= 2; ++x) {
        for (int y = 0; y <= 2; ++y)
            corner << Point(x, y);
    }
    EXPECT_EQ(core->VisibleTiles(), corner);
}

TEST_F(ViewState, ZoomLevelZeroAsksForItsOneTile)
{
    openView(MapType::OpenStreetMap, 0, 0, 0);
    EXPECT_EQ(core->centreTile, Point(0, 0));
    EXPECT_EQ(core->VisibleTiles(), QList<Point>{Point(0, 0)});
    EXPECT_TRUE(runEventsUntil([&] { return log.contains("complete"); }));
}

TEST_F(ViewState, BeforeActivationOnlyTheFieldsChange)
{
    core->ChangeMapType(MapType::GoogleMap);
    core->ResizeView(800, 600);
    core->ChangeZoom(7);
    core->SetPosition({52.5, 13.4});
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    EXPECT_TRUE(core->VisibleTiles().isEmpty());
    EXPECT_EQ(core->zoom, 7);
    EXPECT_EQ(core->position, PointLatLng(52.5, 13.4));
    EXPECT_FALSE(core->started);
}

TEST_F(ViewState, AZoomChangeRecentresAndSignalsDragZoomAndRepaint)
{
    openView(MapType::OpenStreetMap, 45, 10, 5);
    settle();
    core->ChangeZoom(6);
    EXPECT_EQ(log, QStringList({"start", "drag", "zoom", "invalidate"}));
    EXPECT_EQ(core->zoom, 6);
    EXPECT_EQ(core->VisibleTiles(), block({33, 23}, 2));
    // The position stays at the view centre.
    const PointLatLng centre = core->ViewToLatLng(400, 300);
    EXPECT_NEAR(centre.Lat, 45, 0.02);
    EXPECT_NEAR(centre.Lng, 10, 0.02);
}

TEST_F(ViewState, ZoomIsIgnoredWhileDragging)
{
    openView(MapType::OpenStreetMap, 45, 10, 5);
    settle();
    core->StartPan({400, 300});
    core->ChangeZoom(9);
    EXPECT_EQ(core->zoom, 5);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ViewState, DraggingMovesThePositionWithTheMap)
{
    openView(MapType::OpenStreetMap, 45, 10, 5);
    settle();
    const PointLatLng before = core->position;
    core->StartPan({400, 300});
    core->PanTo({100, 300});
    EXPECT_TRUE(core->dragging);
    EXPECT_EQ(core->lastInBoundsPosition, before);
    // 300 pixels of 8192 at zoom 5 are 13.18 degrees of longitude.
    EXPECT_NEAR(core->position.Lng, 10 + 300 * 360.0 / 8192, 0.05);
    EXPECT_NEAR(core->position.Lat, 45, 0.05);
    EXPECT_EQ(log.mid(log.size() - 3), QStringList({"position", "invalidate", "drag"}));
    EXPECT_EQ(core->centreTile, Point(18, 11));

    log.clear();
    core->EndPan();
    EXPECT_FALSE(core->dragging);
    EXPECT_EQ(log, QStringList({"invalidate"}));
}

TEST_F(ViewState, ViewAndGeographicPointsConvertBothWays)
{
    openView(MapType::OpenStreetMap, 48.2, 16.37, 12);
    for (const PointLatLng& p : {PointLatLng(48.2, 16.37), PointLatLng(48.25, 16.3), PointLatLng(48.1, 16.5)}) {
        const PointLatLng back = core->ViewToLatLng(core->LatLngToView(p).X, core->LatLngToView(p).Y);
        // One pixel at zoom 12 is about 0.0003 degrees.
        EXPECT_NEAR(back.Lat, p.Lat, 0.0003);
        EXPECT_NEAR(back.Lng, p.Lng, 0.0003);
    }
    const Point centre = core->LatLngToView({48.2, 16.37});
    EXPECT_NEAR(centre.X, 400, 1);
    EXPECT_NEAR(centre.Y, 300, 1);

    const internals::RectLatLng area = core->ViewArea();
    EXPECT_NEAR(area.Lng + area.WidthLng / 2, 16.37, 0.001);
    EXPECT_NEAR(area.WidthLng, 800 * 360.0 / (256 << 12), 0.001);
}

TEST_F(ViewState, BestZoomShowsTheWholeArea)
{
    openView(MapType::OpenStreetMap, 45, 10, 5, 400, 300);
    // 340 degrees of longitude are 483 pixels already at zoom 1.
    EXPECT_EQ(core->BestZoomForArea({-170, 80, 340, 160}), 0);
    core->ResizeView(800, 600);
    EXPECT_EQ(core->BestZoomForArea({-170, 80, 340, 160}), 1);
    // 0.1 degrees of longitude are 582 pixels at zoom 13 and 1165 at 14.
    EXPECT_EQ(core->BestZoomForArea({10, 45.01, 0.1, 0.02}), 13);
    core->maxZoom = 8;
    EXPECT_EQ(core->BestZoomForArea({10, 45.01, 0.1, 0.02}), 8);
}

TEST_F(ViewState, ResizingAStartedViewRequestsAndReportsThePosition)
{
    openView(MapType::OpenStreetMap, 45, 10, 5);
    settle();
    core->ResizeView(1400, 1000);
    EXPECT_EQ(core->tileSpan.Width, 3);
    EXPECT_EQ(core->tileSpan.Height, 2);
    EXPECT_EQ(log, QStringList({"start", "position"}));
    EXPECT_EQ(core->VisibleTiles().size(), 35);
}

TEST_F(ViewState, TheSameMapTypeChangesNothing)
{
    openView(MapType::OpenStreetMap, 45, 10, 5);
    settle();
    core->ChangeMapType(MapType::OpenStreetMap);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ViewState, AMapTypeChangeReloadsAndSignalsInOrder)
{
    openView(MapType::OpenStreetMap, 45, 10, 5);
    settle();
    core->ChangeMapType(MapType::BingMap);
    EXPECT_EQ(log, QStringList({"start", "position", "start", "invalidate", "drag", "invalidate", "start",
                                "invalidate", "drag", "type 444"}));
    EXPECT_EQ(core->mapType, MapType::BingMap);
    EXPECT_EQ(core->VisibleTiles(), block({16, 11}, 2));
}

TEST_F(ViewState, MaxZoomFollowsTheProjection)
{
    openView(MapType::OpenStreetMap, 45, 10, 5);
    core->maxZoom = 19;
    core->ChangeMapType(MapType::BingMap);
    EXPECT_EQ(core->maxZoom, 19);
    EXPECT_EQ(core->projection->ProjectionName(), "MercatorProjection");
    core->ChangeMapType(MapType::GaoDeMap);
    EXPECT_EQ(core->maxZoom, 21);
    EXPECT_EQ(core->projection->ProjectionName(), "GCJ02Projection");
    core->ChangeMapType(MapType::ArcGIS_Map);
    EXPECT_EQ(core->maxZoom, 13);
    EXPECT_EQ(core->paintTileRect, internals::PixelRect(0, 0, 512, 512));
}

TEST_F(ViewState, AZoomPastTheNewProjectionsPyramidIsBroughtDown)
{
    openView(MapType::OpenStreetMap, 54.69, 25.28, 15);
    core->ChangeMapType(MapType::ArcGIS_MapsLT_Map);
    EXPECT_EQ(core->maxZoom, 11);
    EXPECT_EQ(core->zoom, 11);
    // The view stays on Vilnius, inside the LKS94 tile range of zoom 11.
    EXPECT_NEAR(core->ViewToLatLng(400, 300).Lat, 54.69, 0.01);
    EXPECT_NEAR(core->ViewToLatLng(400, 300).Lng, 25.28, 0.01);
    const QList<Point> tiles = core->VisibleTiles();
    ASSERT_FALSE(tiles.isEmpty());
    for (const Point& p : tiles) {
        EXPECT_GE(p.X, 39858);
        EXPECT_LE(p.X, 42972);
        EXPECT_GE(p.Y, 27514);
        EXPECT_LE(p.Y, 29831);
    }
}

struct ZoomRange {
    MapType::Types type;
    int top;
};

// However far a zoom is asked for, it stays within the levels of the map
// type's projection, where a place still converts to itself.
TEST_F(ViewState, ZoomStaysWithinWhatTheProjectionSupports)
{
    const PointLatLng place(47.38, 8.54);
    const ZoomRange ranges[] = {{MapType::OpenStreetMap, 21}, {MapType::GaoDeMap, 21}, {MapType::ArcGIS_Map, 13},
                                {MapType::PergoTurkeyMap, 17}, {MapType::YandexMapRu, 13}};
    openView(MapType::OpenStreetMap, place.Lat, place.Lng, 5);
    for (const ZoomRange& r : ranges) {
        SCOPED_TRACE(r.type);
        core->ChangeMapType(r.type);
        core->SetMaxZoom(40);
        EXPECT_EQ(core->maxZoom, r.top);
        for (int asked : {r.top, r.top + 1, r.top + 3, 30, 64}) {
            SCOPED_TRACE(asked);
            core->ChangeZoom(asked);
            EXPECT_EQ(core->zoom, r.top);
            core->SetPosition(place);
            const PointLatLng back = core->ViewToLatLng(core->LatLngToView(place).X, core->LatLngToView(place).Y);
            EXPECT_NEAR(back.Lat, place.Lat, 1e-3);
            EXPECT_NEAR(back.Lng, place.Lng, 1e-3);
        }
        core->ChangeZoom(-4);
        EXPECT_EQ(core->zoom, 0);
        core->ChangeZoom(5);
    }
}

// One metre-per-pixel formula for every level: the circumference over the
// world's width in pixels, which at zoom 23 no longer fits 31 bits.
TEST_F(ViewState, MetresPerPixelHoldAtEveryZoom)
{
    const double circumference = 2 * M_PI * 6378137.0;
    for (int zoom : {10, 22, 23, 24, 28}) {
        SCOPED_TRACE(zoom);
        EXPECT_DOUBLE_EQ(core->projection->MetresPerPixel(zoom, 0), circumference / (256 * std::ldexp(1.0, zoom)));
    }
    core->ChangeMapType(MapType::ArcGIS_Map);
    for (int zoom : {10, 21, 22, 25}) {
        SCOPED_TRACE(zoom);
        // Plate carree: two 512-pixel tiles across at zoom 0.
        EXPECT_DOUBLE_EQ(core->projection->MetresPerPixel(zoom, 0), circumference / (1024 * std::ldexp(1.0, zoom)));
        const PointLatLng back = core->projection->PixelToLatLng(core->projection->LatLngToPixel(10, 20, 20), 20);
        EXPECT_NEAR(back.Lat, 10, 1e-4);
        EXPECT_NEAR(back.Lng, 20, 1e-4);
    }
}

TEST_F(ViewState, ReloadDropsTheTilesOfAStartedView)
{
    service->accessMode = core::TileAccess::DatabaseAndNetwork;
    openView(MapType::OpenStreetMap, 45, 10, 5);
    ASSERT_TRUE(waitForTiles(25));
    core->Reload();
    EXPECT_EQ(core->tileTable.Count(), 0);
    EXPECT_EQ(core->Pending(), 0);
}

TEST_F(ViewState, ScaleValuesAreThePixelsOfRoundDistances)
{
    openView(MapType::OpenStreetMap, 0, 0, 10);
    // At the equator one pixel of zoom 10 spans 2 pi 6378137 / 262144 m.
    const double metresPerPixel = 2 * M_PI * 6378137.0 / 262144;
    const std::array<int, 6> values = core->ScaleValues();
    EXPECT_EQ(values[0], static_cast<int>(100 / metresPerPixel));
    EXPECT_EQ(values[3], static_cast<int>(100000 / metresPerPixel));
    EXPECT_EQ(values[5], static_cast<int>(5000000 / metresPerPixel));
}

}  // namespace
