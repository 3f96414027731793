// The view side of Core: position, zoom, size, drag and map type.

#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "map/projections/GCJ02Projection.h"
#include "map/projections/LKS94Projection.h"
#include "map/projections/MercatorProjection.h"
#include "map/projections/MercatorProjectionYandex.h"
#include "map/projections/PlateCarreeProjection.h"

namespace internals {

namespace {

// Pairs a projection with the highest zoom level for a map type. ChangeMapType always takes over
// the zoom limit, but moves the projection out only when its name differs from the current one.
struct ProjectionChoice {
    std::unique_ptr<PureProjection> projection;
    int maxZoom;
};

// Builds a new projection on every call, so the caller owns it and can't tell a change by
// comparing pointers. Types without a case of their own get the Mercator projection and zoom 21.
ProjectionChoice projectionFor(core::MapType::Types type)
{
    switch (type) {
    case core::MapType::GaoDeMap:
    case core::MapType::GaoDeSatellite:
    case core::MapType::GoogleMapChina:
    case core::MapType::GoogleSatelliteChina:
    case core::MapType::GoogleHybridChina:
        return {std::make_unique<projections::GCJ02Projection>(), 21};
    case core::MapType::ArcGIS_Map:
    case core::MapType::ArcGIS_Satellite:
    case core::MapType::ArcGIS_ShadedRelief:
    case core::MapType::ArcGIS_Terrain:
        return {std::make_unique<projections::PlateCarreeProjection>(), 13};
    case core::MapType::ArcGIS_MapsLT_Map:
    case core::MapType::ArcGIS_MapsLT_OrtoFoto:
    case core::MapType::ArcGIS_MapsLT_Map_Labels:
    case core::MapType::ArcGIS_MapsLT_Map_Hybrid:
        return {std::make_unique<projections::LKS94Projection>(), 11};
    case core::MapType::PergoTurkeyMap:
        return {std::make_unique<projections::PlateCarreeProjectionPergo>(), 17};
    case core::MapType::YandexMapRu:
        return {std::make_unique<projections::MercatorProjectionYandex>(), 13};
    default:
        return {std::make_unique<projections::MercatorProjection>(), 21};
    }
}

}  // namespace

core::Point Core::ViewCentrePixel() const
{
    // The offset is what gets added to a map pixel to reach a view pixel, so it is subtracted
    // here: a view 800 wide with offset -600 has its centre at map pixel 400 + 600 = 1000.
    return {viewWidth_ / 2 - viewOffset.X, viewHeight_ / 2 - viewOffset.Y};
}

void Core::RecomputeCentreTile()
{
    // The round trip brings a centre outside the world back to its edge.
    const core::Point centre = ViewCentrePixel();
    centreTile = projection->PixelToTile(projection->LatLngToPixel(projection->PixelToLatLng(centre, zoom), zoom));
}

// Always asks for the view's tiles: the tile under the centre may well be
// (0, 0), the only tile at zoom level 0.
void Core::CentreOnPosition()
{
    lastCentreTile_ = core::Point::Empty;
    dragStart_ = core::Point::Empty;
    // Puts the position's pixel in the middle of the view: with a width of 800 and the position at
    // pixel 1000 the offset becomes -600. positionPixel_ must already match the current zoom and
    // projection.
    viewOffset = core::Point(viewWidth_ / 2 - positionPixel_.X, viewHeight_ / 2 - positionPixel_.Y);
    RecomputeCentreTile();
    lastCentreTile_ = centreTile;
    RequestVisibleTiles();
    FinishMove(dragging);
}

void Core::FollowOffset(bool movePosition)
{
    RecomputeCentreTile();
    // The set of tiles around the centre changes only with the centre tile, so moves within one
    // tile queue nothing and just signal a redraw.
    if (centreTile != lastCentreTile_) {
        lastCentreTile_ = centreTile;
        RequestVisibleTiles();
    }
    FinishMove(movePosition);
}

// With movePosition set, the position is read back from the offset; otherwise the offset is taken
// to follow from the position already, and only the signals go out.
void Core::FinishMove(bool movePosition)
{
    if (movePosition) {
        lastInBoundsPosition = position;
        SetPosition(projection->PixelToLatLng(ViewCentrePixel(), zoom));
    }
    emit OnNeedInvalidation();
    emit OnMapDrag();
}

void Core::SetPosition(const PointLatLng& point)
{
    position = point;
    positionPixel_ = projection->LatLngToPixel(point, zoom);
    if (!started)
        return;
    // During a drag the offset leads and the position follows. Recentring here would then call
    // FinishMove with dragging set, which calls SetPosition again, without end.
    if (!dragging)
        CentreOnPosition();
    emit OnCurrentPositionChanged(position);
}

void Core::Activate()
{
    if (started)
        return;
    started = true;
    if (!dragging) {
        // Requests go before the tiles: once inProgress_ is empty, StoreIfWanted turns away a run
        // that is still fetching, so it can't put an old tile into the cleared table.
        DropRequests();
        tileTable.ClearAll();
        emit OnNeedInvalidation();
    }
    CentreOnPosition();
}

void Core::SetMaxZoom(int value)
{
    // Limits later zooming only; a current zoom above the new limit stays as it is until the zoom
    // or the map type changes.
    maxZoom = std::clamp(value, 0, typeMaxZoom_);
}

// Past the projection's highest zoom the world is wider than an int can
// count in pixels.
void Core::ChangeZoom(const int& newZoom)
{
    if (dragging)
        return;
    zoom = std::clamp(newZoom, 0, MaxZoom());
    tileTable.SetZoom(zoom);
    // The tile range and the position's pixel both depend on the zoom. They are renewed even
    // before the start, and ahead of RecentreAfterZoom, which derives the offset from that pixel.
    minTile_ = projection->MinTileIndex(zoom);
    maxTile_ = projection->MaxTileIndex(zoom);
    positionPixel_ = projection->LatLngToPixel(position, zoom);
    if (!started)
        return;
    DropRequests();
    tileTable.ClearAll();
    RecentreAfterZoom();
    RequestVisibleTiles();
    emit OnMapDrag();
    emit OnMapZoomChanged();
    emit OnNeedInvalidation();
}

void Core::RecentreAfterZoom()
{
    lastCentreTile_ = core::Point::Empty;
    dragStart_ = core::Point::Empty;
    if (wheelZooming && wheelZoomMode == 1) {
        // Places the position under the wheel point instead of the centre: with the point at 200
        // and the position at pixel 1000 the offset is -800, and LatLngToView gives 200 again.
        viewOffset = core::Point(wheelZoomPoint.X - positionPixel_.X, wheelZoomPoint.Y - positionPixel_.Y);
    } else {
        if (!wheelZooming)
            wheelZoomPoint = core::Point::Empty;
        viewOffset = core::Point(viewWidth_ / 2 - positionPixel_.X, viewHeight_ / 2 - positionPixel_.Y);
    }
    RecomputeCentreTile();
}

void Core::ResizeView(const int& width, const int& height)
{
    viewWidth_ = width;
    viewHeight_ = height;
    const core::IntSize tile = projection->TilePixelSize();
    // Counts the tiles on either side of the centre tile. The added one makes up for the integer
    // divisions: 800 pixels with 256 pixel tiles give 3 / 2 + 1 = 2, so five columns.
    tileSpan = core::IntSize(width / tile.Width / 2 + 1, height / tile.Height / 2 + 1);
    RecomputeCentreTile();
    if (!started)
        return;
    // Asked for directly, as a larger view needs more tiles even when the centre tile stays the
    // same.
    RequestVisibleTiles();
    emit OnCurrentPositionChanged(position);
}

void Core::StartPan(const core::Point& p)
{
    // Keeps the grabbed spot in map pixels: pressing at 300 with offset -600 stores 900. When
    // PanTo then gets 350, the offset becomes -550, and the same spot lies under the pointer.
    dragStart_ = core::Point(p.X - viewOffset.X, p.Y - viewOffset.Y);
    dragging = true;
}

void Core::PanTo(const core::Point& p)
{
    viewOffset = core::Point(p.X - dragStart_.X, p.Y - dragStart_.Y);
    FollowOffset(dragging);
}

void Core::PanBy(const core::Point& delta)
{
    viewOffset = core::Point(viewOffset.X + delta.X, viewOffset.Y + delta.Y);
    // The position follows even without a drag. In that case, once started, SetPosition also
    // recentres the view on the new position and asks for its tiles again.
    FollowOffset(true);
}

void Core::EndPan()
{
    dragging = false;
    emit OnNeedInvalidation();
}

PointLatLng Core::ViewToLatLng(int x, int y) const
{
    return projection->PixelToLatLng(x - viewOffset.X, y - viewOffset.Y, zoom);
}

core::Point Core::LatLngToView(const PointLatLng& point) const
{
    core::Point p = projection->LatLngToPixel(point, zoom);
    p.X += viewOffset.X;
    p.Y += viewOffset.Y;
    return p;
}

// Tries the zoom levels upwards and stops at the first where the area is over 10 pixels larger
// than the view in either direction. If it measures 450 pixels across at zoom 5 and 900 at zoom 6,
// a view 800 wide gets 5, provided the height fits. The result is 0 when not even zoom 1 fits.
int Core::BestZoomForArea(const RectLatLng& area) const
{
    int best = 0;
    for (int z = 1; z <= maxZoom; ++z) {
        const core::Point a = projection->LatLngToPixel(area.Lat, area.Lng, z);
        // Lat and Lng are the area's top left corner; latitude falls towards the bottom, hence the
        // height is subtracted.
        const core::Point b = projection->LatLngToPixel(area.Lat - area.HeightLat, area.Lng + area.WidthLng, z);
        if (b.X - a.X > viewWidth_ + 10 || b.Y - a.Y > viewHeight_ + 10)
            break;
        best = z;
    }
    return best;
}

RectLatLng Core::ViewArea() const
{
    const PointLatLng topLeft = projection->PixelToLatLng(-viewOffset.X, -viewOffset.Y, zoom);
    const PointLatLng topRight = projection->PixelToLatLng(viewWidth_ - viewOffset.X, -viewOffset.Y, zoom);
    const PointLatLng bottomLeft = projection->PixelToLatLng(-viewOffset.X, viewHeight_ - viewOffset.Y, zoom);
    // The rectangle takes longitude before latitude, and its latitude is the top edge, with the
    // height counted downwards.
    return {topLeft.Lng, topLeft.Lat, topRight.Lng - topLeft.Lng, topLeft.Lat - bottomLeft.Lat};
}

void Core::Reload()
{
    if (!started || dragging)
        return;
    DropRequests();
    tileTable.ClearAll();
    emit OnNeedInvalidation();
}

int Core::GoToPlace(const QString& keywords)
{
    int status = -1;
    const PointLatLng found = core::TileService::Global()->LatLngFromKeywords(keywords, status);
    // An empty result leaves the view where it is even with status 200, so that status alone
    // doesn't tell the caller that the position moved.
    if (found.empty || status != 200)
        return status;
    SetPosition(found);
    return status;
}

void Core::ChangeMapType(const core::MapType::Types& type)
{
    if (type == mapType)
        return;
    mapType = type;

    ProjectionChoice choice = projectionFor(type);
    typeMaxZoom_ = choice.maxZoom;
    // Types sharing a projection keep the current object and the maxZoom in force, which
    // SetMaxZoom below only lowers if needed: a limit of 18 survives a change between two Mercator
    // types. A new projection starts from its own limit, such as 11 for LKS94.
    if (choice.projection->ProjectionName() != projection->ProjectionName()) {
        projection = std::move(choice.projection);
        const core::IntSize tile = projection->TilePixelSize();
        paintTileRect = PixelRect(0, 0, tile.Width, tile.Height);
        maxZoom = choice.maxZoom;
    }
    SetMaxZoom(maxZoom);
    // A zoom level past the projection's pyramid has no tiles and, with the
    // LKS94 projection, no resolution to divide by.
    if (zoom > maxZoom) {
        zoom = maxZoom;
        tileTable.SetZoom(zoom);
    }
    minTile_ = projection->MinTileIndex(zoom);
    maxTile_ = projection->MaxTileIndex(zoom);
    positionPixel_ = projection->LatLngToPixel(position, zoom);

    // Requests queued before the change would load the old type.
    DropRequests();
    if (!started)
        return;

    // Blocks the caller until the runs have ended. The queues were emptied first, so a run finds
    // no further job after the one it is working on.
    pool_.waitForDone();

    // The new projection may have another tile size, so the span is worked out again as in
    // ResizeView.
    const core::IntSize tile = projection->TilePixelSize();
    tileSpan = core::IntSize(viewWidth_ / tile.Width / 2 + 1, viewHeight_ / tile.Height / 2 + 1);
    RecomputeCentreTile();
    RequestVisibleTiles();
    emit OnCurrentPositionChanged(position);

    CentreOnPosition();
    if (!dragging) {
        DropRequests();
        tileTable.ClearAll();
        emit OnNeedInvalidation();
    }
    // Outside a drag, the drop just above also discarded the requests queued earlier in this
    // method, so the view's tiles have to be queued once more.
    CentreOnPosition();
    emit OnMapTypeChanged(type);
}

}  // namespace internals
