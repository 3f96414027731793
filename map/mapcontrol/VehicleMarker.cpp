/*
 * Keeps a vehicle's geographic position and trail and converts both to map pixels. MoveTo takes
 * each new position: it decides whether a dot is due, stores the position and ends in RefreshPos,
 * which places the icon along with the dots and segments. The trail groups can vanish before the
 * marker does, so they are tested before each use.
 */
#include "map/mapcontrol/VehicleMarker.h"

#include "map/internals/Core.h"
#include "map/internals/PureProjection.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "map/mapcontrol/TrailItem.h"
#include "map/mapcontrol/TrailLineItem.h"

#include <QPainter>

#include <chrono>
#include <cmath>

namespace mapcontrol {

namespace {

// A steady clock does not jump when the system time is changed, so an interval is neither
// stretched nor cut short.
qint64 SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// trailTimerStart_ is initialised by calling clock_, so clock_ must stay declared before it in the
// class.
VehicleMarker::VehicleMarker(MapGraphicItem* map, MapViewWidget* parent, const QString& uavPic, int trailDistance,
                             bool smoothIcon)
    : trailDistance(trailDistance),
      map_(map),
      view_(parent),
      icon_(uavPic),
      smoothIcon_(smoothIcon),
      localPosition(map->LatLngToLocal(map->core->position)),
      trailGroup_(new TrailGroup(map)),
      trailLineGroup_(new TrailGroup(map)),
      clock_(SteadyMs),
      trailTimerStart_(clock_())
{
    setPos(localPosition.X, localPosition.Y);
    setZValue(4);
    setFlag(ItemIgnoresTransformations, true);
}

VehicleMarker::~VehicleMarker()
{
    // A group the map item has already deleted reads as null here, and deleting null does nothing.
    delete trailGroup_;
    delete trailLineGroup_;
}

void VehicleMarker::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QPainter::RenderHints before = painter->renderHints();
    if (smoothIcon_)
        painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(-icon_.width() / 2, -icon_.height() / 2, icon_);
    if (smoothIcon_) {
        // Setting hints only adds to those in force, so all are cleared before the saved ones go
        // back.
        painter->setRenderHints(painter->renderHints(), false);
        painter->setRenderHints(before, true);
    }
}

QRectF VehicleMarker::boundingRect() const
{
    // Uses the same integer halves as paint: an icon 25 pixels wide starts at -12 in both.
    return QRectF(-icon_.width() / 2, -icon_.height() / 2, icon_.width(), icon_.height());
}

bool VehicleMarker::MoveTo(const internals::PointLatLng& p, int a, const QBrush& brush)
{
    if (position.empty)
        lastPosition = position;
    // Compared exactly and without the altitude, so a change of altitude alone is not stored.
    if (p.Lat == position.Lat && p.Lng == position.Lng)
        return false;

    if (trailMode == 1) {
        // The clock gives milliseconds: with an interval of 5, a dot is due once more than 5000
        // have passed. The factor is widened first so that a long interval cannot overflow int.
        if (clock_() - trailTimerStart_ > qint64(trailInterval) * 1000) {
            AddTrailPoint(p, a, brush);
            trailTimerStart_ = clock_();
        }
    } else if (trailMode == 2) {
        // lastPosition stays put until a dot falls, so short moves add up: at a trailDistance of
        // 5, three moves of 2 m in a straight line drop a dot on the third, at 6 m.
        const double metres = std::fabs(internals::PureProjection::DistanceKm(lastPosition, p) * 1000);
        if (metres > trailDistance) {
            AddTrailPoint(p, a, brush);
            lastPosition = p;
        }
    }
    position = p;
    altitude = a;
    // Comes last because a new dot or segment has no place on the map until this sets it.
    RefreshPos();
    return true;
}

void VehicleMarker::AddTrailPoint(const internals::PointLatLng& p, int a, const QBrush& brush)
{
    // The parent group owns the new item, so no pointer is kept.
    if (trailGroup_)
        new TrailItem(p, a, brush, trailGroup_);
    // Without an earlier dot there is nothing to join, so the first one gets no segment.
    if (trailLineGroup_ && !lastTrailPoint.empty)
        new TrailLineItem(lastTrailPoint, p, brush, trailLineGroup_);
    lastTrailPoint = p;
}

void VehicleMarker::RefreshPos()
{
    // Pixels are worked out afresh from the stored coordinates, so rounding does not build up over
    // many pans and zooms.
    localPosition = map_->LatLngToLocal(position);
    setPos(localPosition.X, localPosition.Y);
    if (trailGroup_) {
        for (QGraphicsItem* child : trailGroup_->childItems()) {
            if (auto* dot = qgraphicsitem_cast<TrailItem*>(child)) {
                const core::Point at = map_->LatLngToLocal(dot->coord);
                dot->setPos(at.X, at.Y);
            }
        }
    }
    if (trailLineGroup_) {
        for (QGraphicsItem* child : trailLineGroup_->childItems()) {
            if (auto* segment = qgraphicsitem_cast<TrailLineItem*>(child)) {
                const core::Point a = map_->LatLngToLocal(segment->coord1);
                const core::Point b = map_->LatLngToLocal(segment->coord2);
                segment->setLine(a.X, a.Y, b.X, b.Y);
            }
        }
    }
}

void VehicleMarker::SetHeading(double degrees)
{
    // A heading of 90 turns the map by -90 and leaves the icon's own rotation as it was.
    if (followMode == 1)
        view_->SetRotate(-degrees);
    else if (rotation() != degrees)
        setRotation(degrees);
}

void VehicleMarker::SetTrailType(const int& mode)
{
    trailMode = mode;
    // Otherwise time spent in another mode would count, and the first move could drop a dot at
    // once.
    if (mode == 1)
        trailTimerStart_ = clock_();
}

void VehicleMarker::SetShowTrail(const bool& value)
{
    showTrail = value;
    if (trailGroup_)
        trailGroup_->setVisible(value);
}

void VehicleMarker::SetShowTrailLine(const bool& value)
{
    showTrailLine = value;
    if (trailLineGroup_)
        trailLineGroup_->setVisible(value);
}

void VehicleMarker::DeleteTrail()
{
    for (TrailGroup* group : {trailGroup_.data(), trailLineGroup_.data()}) {
        // childItems() returns a list of its own, so the items can leave the group while they are
        // being deleted.
        if (group)
            qDeleteAll(group->childItems());
    }
}

double VehicleMarker::Distance3D(const internals::PointLatLng& point, int altitudeMetres) const
{
    const float rise = float(altitude - altitudeMetres);
    const double ground = internals::PureProjection::DistanceKm(position, point) * 1000;
    // A rise of 300 m over 400 m of ground gives 500 m.
    return std::sqrt(double(rise) * double(rise) + ground * ground);
}

void VehicleMarker::SetIcon(const QString& name)
{
    // The new picture may differ in size, and the scene must hear of it before boundingRect
    // changes.
    prepareGeometryChange();
    icon_.load(QStringLiteral(":/uavs/images/") + name);
    update();
}

void VehicleMarker::SetTrailClock(TrailClock clock)
{
    clock_ = std::move(clock);
    // Readings of two clocks share no zero point, so the old start would mean nothing to the new
    // clock.
    trailTimerStart_ = clock_();
}

}  // namespace mapcontrol
