/*
 * Paints the core's tiles and turns mouse input into pans, zooms and selections. SetZoom splits
 * the requested total into a core level and a paint-time scale; painting and both coordinate
 * conversions apply that scale through DigitalOrigin, so a change to one must be made in the
 * others. Signals from the core lead to repaints and to RefreshChildren, which moves the items
 * placed on the map. UpdateGeometry derives the map rectangle from the scene and the rotation, and
 * hands its size to the core.
 */
#include "map/mapcontrol/MapGraphicItem.h"

#include "map/internals/Core.h"
#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/MapWidgetSettings.h"
#include "map/mapcontrol/MetreConversions.h"
#include "map/mapcontrol/PlacedItem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mapcontrol {

namespace {

// A wheel turn zooms only past this much of a notch.
constexpr int kWheelThreshold = 8;

// Compares the whole modifier set, so Alt and Shift together, or either with Ctrl, do not count.
bool isAltOrShiftAlone(Qt::KeyboardModifiers modifiers)
{
    return modifiers == Qt::AltModifier || modifiers == Qt::ShiftModifier;
}

// Cuts towards zero: 10.9 becomes 10 and -0.9 becomes 0.
core::Point truncated(const QPointF& p)
{
    return core::Point(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

}  // namespace

// The map type is set before the zoom because SetZoom limits its value by that type. The signals
// are connected last, so these first changes do not call the slots of a half-built item. The view
// region matches the initial mapRect_.
MapGraphicItem::MapGraphicItem(internals::Core* core, MapWidgetSettings* config) : core(core), config(config)
{
    core->viewRegion = internals::PixelRect(0, 0, 1022, 680);
    core->ChangeMapType(core::MapType::GoogleHybrid);
    SetZoom(2.0);
    connect(core, &internals::Core::OnNeedInvalidation, this, &MapGraphicItem::Core_OnNeedInvalidation);
    connect(core, &internals::Core::OnMapDrag, this, &MapGraphicItem::ChildPosRefresh);
    connect(core, &internals::Core::OnMapZoomChanged, this, &MapGraphicItem::ChildPosRefresh);
    connect(core, &internals::Core::OnMapTypeChanged, this, &MapGraphicItem::FollowCoreZoom);
}

MapGraphicItem::~MapGraphicItem() = default;

QRectF MapGraphicItem::boundingRect() const
{
    // One pixel of margin on each side: the initial 1022 by 680 map has bounds of 1024 by 682.
    return mapRect_.adjusted(-1, -1, 1, 1);
}

QPointF MapGraphicItem::DigitalOrigin() const
{
    // Half of the growth goes to each side. With bounds 1024 wide and a scale of 2, the x offset
    // is -(2048 - 1024) * 0.5 = -512.
    const QRectF bounds = boundingRect();
    const double k = renderScale_;
    return {-(bounds.width() * k - bounds.width()) * 0.5, -(bounds.height() * k - bounds.height()) * 0.5};
}

// The digital zoom is combined with the painter's transform, so the map
// keeps its rotation and the view's own scaling while zoomed past the
// core's levels. The selection is drawn in item pixels over the map.
void MapGraphicItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (renderScale_ == 1.0) {
        DrawMap2D(painter);
    } else {
        painter->save();
        // Translating before scaling keeps the offset in unscaled item pixels, which is how
        // LatLngToLocal adds it.
        painter->translate(DigitalOrigin());
        painter->scale(renderScale_, renderScale_);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        DrawMap2D(painter);
        painter->restore();
    }
    DrawSelection(painter);
}

void MapGraphicItem::DrawMap2D(QPainter* painter)
{
    painter->setBackground(QBrush(Qt::black));
    // Drawn first so that tiles already loaded cover it. The difference of the two offsets makes
    // the picture move along with a pan.
    if (!lastImage.isNull())
        painter->drawImage(QPoint(core->viewOffset.X - lastImagePoint.X, core->viewOffset.Y - lastImagePoint.Y),
                           lastImage);

    const core::IntSize tileSize = core->projection->TilePixelSize();
    const internals::PixelRect region = core->viewRegion;
    // BuildLastImage comes through here as well, so an off-screen picture is also a begin and end
    // pair for the pixmap cache.
    pixmaps_.BeginPaint();
    // The span counts tiles on either side of the centre one: a width of 2 visits 5 columns.
    for (int i = -core->tileSpan.Width; i <= core->tileSpan.Width; ++i) {
        for (int j = -core->tileSpan.Height; j <= core->tileSpan.Height; ++j) {
            const core::Point tilePos(core->centreTile.X + i, core->centreTile.Y + j);
            const internals::PixelRect rect(tilePos.X * tileSize.Width + core->viewOffset.X,
                                            tilePos.Y * tileSize.Height + core->viewOffset.Y, tileSize.Width,
                                            tileSize.Height);
            core->paintTile = tilePos;
            core->paintTileRect = rect;
            // The comparisons are strict, so a tile that only touches the region's edge is
            // skipped: with a right edge at 1022, a tile starting at x = 1022 is not drawn.
            if (!(rect.X < region.Right() && region.X < rect.Right() && rect.Y < region.Bottom()
                  && region.Y < rect.Bottom()))
                continue;
            const QRect target(rect.X, rect.Y, rect.Width, rect.Height);
            // The table hands out a shared tile and a copy of its layers,
            // so a loader thread replacing it cannot pull it from under us.
            if (const std::shared_ptr<const internals::MapTile> tile = core->tileTable.FindTile(tilePos)) {
                const QList<QByteArray> layers = tile->Layers();
                for (int layer = 0; layer < layers.size(); ++layer) {
                    // An empty layer is passed over but keeps its index, so the layers above it
                    // are still looked up under their own numbers.
                    if (layers[layer].isEmpty())
                        continue;
                    const QPixmap pixmap = pixmaps_.Pixmap(tilePos, tile->zoom, layer, layers[layer]);
                    if (!pixmap.isNull())
                        painter->drawPixmap(target, pixmap);
                }
            }
            if (showTileGridLines_)
                DrawTileGrid(painter, target, tilePos);
        }
    }
    pixmaps_.EndPaint();
}

void MapGraphicItem::DrawTileGrid(QPainter* painter, const QRect& rect, const core::Point& tile) const
{
    painter->setPen(config->gridPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->setFont(config->gridFont);
    painter->setPen(Qt::red);
    const bool centre = tile.X == core->centreTile.X && tile.Y == core->centreTile.Y;
    const QString label = QStringLiteral("%1{%2,%3}")
                              .arg(centre ? QStringLiteral("CENTER: ") : QStringLiteral("TILE: "))
                              .arg(tile.X)
                              .arg(tile.Y);
    painter->drawText(rect, Qt::AlignCenter, label);
}

void MapGraphicItem::DrawSelection(QPainter* painter) const
{
    if (selectedArea_.empty)
        return;
    // The area's Lat and Lng are its top-left corner. Latitude grows northwards while pixels grow
    // downwards, so the height is subtracted to reach the bottom-right corner.
    const core::Point a = LatLngToLocal({selectedArea_.Lat, selectedArea_.Lng});
    const core::Point b =
        LatLngToLocal({selectedArea_.Lat - selectedArea_.HeightLat, selectedArea_.Lng + selectedArea_.WidthLng});
    painter->setPen(Qt::black);
    painter->setBrush(QColor(50, 50, 100, 20));
    // A QRect built from two points includes both, hence the -1: corners at x = 10 and x = 30 give
    // columns 10 to 29, a width of 20.
    painter->drawRect(QRect(QPoint(a.X, a.Y), QPoint(b.X - 1, b.Y - 1)));
}

// Scales the core's view pixel, then shifts it by the digital origin. With a scale of 2 and an
// origin of -512, view x 100 lands on 200 - 512 = -312, while 512 stays in place.
core::Point MapGraphicItem::LatLngToLocal(const internals::PointLatLng& point) const
{
    const core::Point view = core->LatLngToView(point);
    if (renderScale_ == 1.0)
        return view;
    const QPointF origin = DigitalOrigin();
    const double k = renderScale_;
    return core::Point(static_cast<int>(static_cast<int>(view.X * k) + origin.x()),
                       static_cast<int>(static_cast<int>(view.Y * k) + origin.y()));
}

// Undoes LatLngToLocal in reverse order, shift first and then scale: -312 becomes (-312 + 512) / 2
// = 100. Both directions cut to whole pixels, so a round trip may be off by a little.
internals::PointLatLng MapGraphicItem::LocalToLatLng(int x, int y) const
{
    if (renderScale_ != 1.0) {
        const QPointF origin = DigitalOrigin();
        const double k = renderScale_;
        x = static_cast<int>(static_cast<int>(x - origin.x()) / k);
        y = static_cast<int>(static_cast<int>(y - origin.y()) / k);
    }
    return core->ViewToLatLng(x, y);
}

int MapGraphicItem::CoreZoom() const
{
    return core->zoom;
}

// The total zoom stays within what the map type's projection supports: the
// digital zoom only magnifies levels the map type has.
void MapGraphicItem::SetZoom(const double& requested)
{
    const double value = std::min(requested, double(core->MaxZoomOfType()));
    // A request for the total already in force does nothing, not even a signal. FollowCoreZoom has
    // to reset the parts before it can split the same total again.
    if (value == zoomReal_ + zoomDigi_)
        return;
    const int maxZoom = core->MaxZoom();
    // With a core maximum of 17, a request for 19 that the map type allows becomes 17 real and 2
    // digital.
    if (value > maxZoom) {
        zoomReal_ = maxZoom;
        zoomDigi_ = value - maxZoom;
    } else if (value >= minZoom_) {
        zoomDigi_ = 0;
        zoomReal_ = value;
    } else {
        zoomDigi_ = 0;
        zoomReal_ = minZoom_;
    }
    // A fractional zoom has no tiles of its own: 5.5 paints level 5 at scale 1.5, while zoomReal_
    // stays 5.5 and CoreZoom() gives 5. A whole zoom within the core's levels needs no scaling.
    double whole = 0;
    const double fraction = std::modf(value, &whole);
    if (fraction == 0 && zoomDigi_ == 0) {
        renderScale_ = 1.0;
        ApplyCoreZoom(static_cast<int>(value));
        // Read back because ApplyCoreZoom may have clamped the level.
        zoomReal_ = core->zoom;
    } else {
        // The scale grows linearly with the digital part: 1 gives a scale of 2, and 2 gives 3.
        renderScale_ = static_cast<float>(zoomDigi_ + fraction + 1);
        ApplyCoreZoom(static_cast<int>(std::min<double>(whole, maxZoom)));
    }
    update();
}

// Moves the core to a level and settles what becomes of lastImage, leaving zoomReal_ and zoomDigi_
// to the caller. Going from 5 to 6 or 7 takes a new picture, from 5 to 8 or back to 4 drops it. A
// call for the maximum while the core is already there keeps it, as happens when only the digital
// part changes.
void MapGraphicItem::ApplyCoreZoom(const int& zoom)
{
    const int maxZoom = core->MaxZoom();
    const int levels = zoom - core->zoom;
    if (levels >= 1 && levels <= 2 && zoom <= maxZoom)
        BuildLastImage(levels);
    else if (!(levels <= 0 && zoom == maxZoom))
        lastImage = QImage();

    const int clamped = zoom > maxZoom ? maxZoom : std::max(zoom, minZoom_);
    // Comes after BuildLastImage, which needs the tiles and offsets of the old level.
    core->ChangeZoom(clamped);
    emit zoomChanged(clamped + zoomDigi_, zoomReal_, zoomDigi_);
}

// Before the view is started nothing has been painted, so there is no
// picture worth keeping (and none of a view's full size is allocated for
// nothing when the map is made).
void MapGraphicItem::BuildLastImage(int levels)
{
    // Each level doubles the map's size, and 2 * levels equals that factor only for one level (2)
    // and two levels (4). ApplyCoreZoom asks for no others; a third would need 8, not 6.
    const int k = 2 * levels;
    const QRectF bounds = boundingRect();
    QImage image;
    if (core->started)
        image = QImage(qRound(bounds.width()) * k, qRound(bounds.height()) * k, QImage::Format_ARGB32_Premultiplied);
    // Also reached when Qt cannot allocate the image, which at a factor of 4 has sixteen times the
    // view's pixels. The zoom then goes on without a backdrop.
    if (image.isNull()) {
        lastImage = QImage();
        return;
    }
    image.fill(0);
    QPainter painter(&image);
    painter.translate(-bounds.x(), -bounds.y());
    painter.scale(k, k);
    DrawMap2D(&painter);
    painter.end();
    // Scaled like the picture, so that DrawMap2D can subtract it from the view offset of the new
    // level.
    lastImagePoint = core::Point(core->viewOffset.X * k, core->viewOffset.Y * k);
    // Replaced only after drawing, so the previous picture still fills gaps in the new one.
    lastImage = image;
}

void MapGraphicItem::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (core->dragging)
        return;
    const core::Point pointer = truncated(event->pos());
    // Further turns at the same spot zoom without centring again; otherwise the point now under
    // the pointer would be taken as a new centre each time.
    if (pointer.X != core->wheelZoomPoint.X && pointer.Y != core->wheelZoomPoint.Y) {
        // Modes 0 and 1 centre on the point under the pointer, 2 on the middle of the map
        // rectangle; other values leave the position alone.
        switch (core->wheelZoomMode) {
        case 0:
        case 1:
            core->SetPosition(LocalToLatLng(pointer.X, pointer.Y));
            break;
        case 2:
            core->SetPosition(LocalToLatLng(static_cast<int>(mapRect_.width()) / 2,
                                            static_cast<int>(mapRect_.height()) / 2));
            break;
        default:
            break;
        }
        core->wheelZoomPoint = pointer;
    }
    // Raised only around SetZoom, so core code that runs during the change can see that the wheel
    // caused it.
    core->wheelZooming = true;
    // One event is one level, however large its delta: 120 and 240 both add 1, and 5 does nothing.
    if (event->delta() > kWheelThreshold)
        SetZoom(ZoomTotal() + 1.0);
    else if (event->delta() < -kWheelThreshold)
        SetZoom(ZoomTotal() - 1.0);
    core->wheelZooming = false;
}

// Starts a pan with the drag button, or a selection with any button while Alt or Shift alone is
// held. The base handler is not called: it would ignore the press, and the moves and release would
// then not come here.
void MapGraphicItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const bool altOrShift = isAltOrShiftAlone(event->modifiers());
    if (static_cast<int>(event->button()) == config->dragButton && core->dragEnabled && !altOrShift) {
        core->pressPoint = truncated(event->pos());
        setCursor(QCursor(Qt::SizeAllCursor));
        core->StartPan(core->pressPoint);
        update();
        return;
    }
    if (!selecting_ && altOrShift) {
        selecting_ = true;
        selectedArea_ = internals::RectLatLng::Empty;
        update();
        // Left empty until the mouse moves, so that a plain Shift-click does not zoom on release.
        selectionEnd_ = internals::PointLatLng::Empty;
        const core::Point pointer = truncated(event->pos());
        selectionStart_ = LocalToLatLng(pointer.X, pointer.Y);
    }
}

void MapGraphicItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (core->dragging) {
        if (renderScale_ == 1.0) {
            core->movePoint = truncated(event->pos());
        } else {
            // The core pans in unscaled pixels, so the distance from the press point is divided by
            // the scale: pressed at 100 and now at 140 with a scale of 2, the core gets 120.
            const core::Point press = core->pressPoint;
            core->movePoint = core::Point(static_cast<int>(press.X + (event->pos().x() - press.X) / renderScale_),
                                          static_cast<int>((event->pos().y() - press.Y) / renderScale_ + press.Y));
        }
        core->PanTo(core->movePoint);
    } else if (selecting_ && !selectionStart_.empty && isAltOrShiftAlone(event->modifiers())) {
        const core::Point pointer = truncated(event->pos());
        selectionEnd_ = LocalToLatLng(pointer.X, pointer.Y);
        // Sorts the corners, so the drag may go in any direction. From latitude 10, longitude 20
        // to latitude 12, longitude 15 gives left 15, top 12, width 5 and height 2.
        selectedArea_ = internals::RectLatLng(std::min(selectionStart_.Lng, selectionEnd_.Lng),
                                              std::max(selectionStart_.Lat, selectionEnd_.Lat),
                                              std::fabs(selectionEnd_.Lng - selectionStart_.Lng),
                                              std::fabs(selectionEnd_.Lat - selectionStart_.Lat));
        update();
    }
    QGraphicsItem::mouseMoveEvent(event);
}

void MapGraphicItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    selecting_ = false;
    if (core->dragging) {
        core->EndPan();
        setCursor(QCursor(Qt::ArrowCursor));
        return;
    }
    // Shift must still be held at release to zoom; an Alt-drag only marks the area. The area is
    // not cleared here, so it stays drawn until the next selection or SetSelectedArea.
    if (!selectionEnd_.empty && !selectionStart_.empty && !selectedArea_.empty
        && event->modifiers() == Qt::ShiftModifier)
        ZoomToArea(selectedArea_);
}

bool MapGraphicItem::ZoomToArea(const internals::RectLatLng& area)
{
    int zoom = core->BestZoomForArea(area);
    // Tested before the position is set, so an area that fits no level leaves the view where it
    // was.
    if (zoom <= 0)
        return false;
    core->SetPosition({area.Lat - area.HeightLat * 0.5, area.Lng + area.WidthLng * 0.5});
    // Held to the core's own levels, so fitting an area never adds digital zoom.
    zoom = std::min(zoom, core->MaxZoom());
    if (static_cast<int>(zoomReal_) != zoom)
        SetZoom(zoom);
    return true;
}

bool MapGraphicItem::SetZoomToFitRect(const internals::RectLatLng& rect)
{
    return ZoomToArea(rect);
}

// The core's OnMapTypeChanged brings the item's zoom along.
void MapGraphicItem::SetMapType(core::MapType::Types type)
{
    // Without this the old type's picture would show beneath the new type's tiles.
    lastImage = QImage();
    core->ChangeMapType(type);
}

// A map type with fewer levels lowers the core's zoom; the item's own zoom
// follows, or the next step of the wheel would be taken from the old one.
// One with more levels takes over what the old one could only magnify: the
// total zoom stays, carried by real tiles as far as the new type has them.
void MapGraphicItem::FollowCoreZoom()
{
    // The new type has fewer levels than the zoom in use: with zoomReal_ at 19 and a new maximum
    // of 17, the item takes the core's level and gives up its digital part.
    if (zoomReal_ > core->MaxZoom()) {
        zoomReal_ = core->zoom;
        zoomDigi_ = 0;
        renderScale_ = 1.0;
        lastImage = QImage();
        emit zoomChanged(ZoomTotal(), zoomReal_, zoomDigi_);
        update();
    } else if (ZoomTotal() > core->MaxZoomOfType()) {
        SetZoom(core->MaxZoomOfType());
    } else if (zoomDigi_ > 0 && zoomReal_ < core->MaxZoom()) {
        // For example 17 real and 2 digital, when the new type's tiles reach 19: the total of 19
        // is split again into 19 real and 0 digital, at scale 1.
        const double total = ZoomTotal();
        // SetZoom passes over the total in force: it is split anew from the
        // core's level.
        zoomReal_ = core->zoom;
        zoomDigi_ = 0;
        SetZoom(total);
        // The tiles of the old type are gone: a picture taken now is empty.
        lastImage = QImage();
    }
}

void MapGraphicItem::SetSelectedArea(const internals::RectLatLng& area)
{
    selectedArea_ = area;
    update();
}

void MapGraphicItem::SetShowTileGridLines(bool show)
{
    showTileGridLines_ = show;
    update();
}

void MapGraphicItem::Core_OnNeedInvalidation()
{
    update();
    RefreshChildren({WayPointType, WayPointLineType, UAVType, GPSType, HomeType, GCSType, DistanceMeasureType,
                     GuidedTargetType, CircleType});
}

// Unlike Core_OnNeedInvalidation this asks for no repaint and leaves out waypoint lines, which
// still hear mapChanged().
void MapGraphicItem::ChildPosRefresh()
{
    RefreshChildren(
        {WayPointType, UAVType, GPSType, HomeType, GCSType, DistanceMeasureType, GuidedTargetType, CircleType});
}

// mapChanged() goes out once per child: waypoint lines listen to it.
void MapGraphicItem::RefreshChildren(std::initializer_list<int> types)
{
    const QList<QGraphicsItem*> children = childItems();
    for (QGraphicsItem* child : children) {
        // A child needs both a listed type and the PlacedItem interface to be moved; others are
        // passed over but still cause a mapChanged().
        if (std::find(types.begin(), types.end(), child->type()) != types.end()) {
            if (auto* placed = dynamic_cast<PlacedItem*>(child))
                placed->RefreshPos();
        }
        emit mapChanged();
    }
}

// The argument is ignored, as the size comes from the scene. During a drag nothing is done, so the
// core's view is not resized in the middle of a pan.
void MapGraphicItem::resize(const QRectF&)
{
    if (!core->dragging)
        UpdateGeometry();
}

void MapGraphicItem::resize()
{
    resize(QRectF());
}

// The absolute values make it hold in every quadrant. A 1022 by 680 rectangle becomes about 680 by
// 1022 at 90 degrees and about 1203 by 1203 at 45.
QRectF MapGraphicItem::RotatedBounds(const QRectF& rect, const double& angle)
{
    const float radians = static_cast<float>(angle * 2 * M_PI / 360);
    const float c = std::fabs(std::cos(radians));
    const float s = std::fabs(std::sin(radians));
    return {rect.x(), rect.y(), rect.width() * c + rect.height() * s, rect.height() * c + rect.width() * s};
}

void MapGraphicItem::UpdateGeometry()
{
    if (!scene())
        return;
    // Qt requires this before the bounds change, and boundingRect() reads mapRect_.
    prepareGeometryChange();
    const QRectF sceneRect = scene()->sceneRect();
    mapRect_ = RotatedBounds(sceneRect, rotation_);
    // Puts the middle of the enlarged rectangle over the middle of the scene. A 1000 by 600 scene
    // at 90 degrees gives a 600 by 1000 map, shifted by (200, -200); turning about the map's
    // centre then leaves no corner of the scene bare.
    setTransform(QTransform::fromTranslate(-(mapRect_.width() - sceneRect.width()) / 2,
                                           -(mapRect_.height() - sceneRect.height()) / 2));
    setTransformOriginPoint(mapRect_.center());
    setRotation(rotation_);
    const int width = static_cast<int>(mapRect_.width());
    const int height = static_cast<int>(mapRect_.height());
    // The core gets the enlarged size, not the scene's, so that it loads tiles for the turned
    // corners too.
    core->ResizeView(width, height);
    core->viewRegion = internals::PixelRect(0, 0, width, height);
    if (isVisible())
        core->CentreOnPosition();
}

void MapGraphicItem::SetRotate(double angle)
{
    if (angle == rotation_)
        return;
    // During a drag the angle is only stored; it shows after the next UpdateGeometry.
    rotation_ = angle;
    if (!core->dragging)
        UpdateGeometry();
}

void MapGraphicItem::Activate()
{
    core->Activate();
}

QSize MapGraphicItem::SizeHint() const
{
    const core::IntSize maxTile = core->projection->MaxTileIndex(minZoom_);
    const core::IntSize tile = core->projection->TilePixelSize();
    // Tile indexes start at 0, hence the + 1: a highest index of 3 with 256-pixel tiles gives 1024
    // pixels.
    return {(maxTile.Width + 1) * tile.Width, (maxTile.Height + 1) * tile.Height};
}

// Through the conversion every item on the map is placed with, so a size in
// metres agrees with the map at any zoom, a digital one included.
float MapGraphicItem::MetresToPixels(double metres, internals::PointLatLng at) const
{
    // Both ends are whole pixels, so a short distance at a low zoom can come out as 0.
    const core::Point edge = LatLngToLocal(OffsetByMetres(at, metres, 0));
    return static_cast<float>(std::abs(edge.X - LatLngToLocal(at).X));
}

void MapGraphicItem::MoveByPixels(const int& dx, const int& dy)
{
    // Passed on as given, not divided by the render scale as mouse drags are.
    core->PanBy(core::Point(dx, dy));
}

}  // namespace mapcontrol
