/*
 * Draws a line between two geographic points and labels it with the metres between them. The item
 * sits at the start point, so the end is drawn as an offset from it. The geographic points are the
 * lasting values; the local positions follow from the map and are projected again by RefreshPos.
 */
#include "map/mapcontrol/DistanceMeasureItem.h"

#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MetreConversions.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mapcontrol {

namespace {
constexpr int crossArm = 7;
}

// Both ends begin at the view's position, so the line has no length until SetStart or SetEnd moves
// one.
DistanceMeasureItem::DistanceMeasureItem(MapGraphicItem* map, MapViewWidget*)
    : map_(map), startPoint_(map->core->position), endPoint_(map->core->position)
{
    localPosition = map->LatLngToLocal(startPoint_);
    endLocalPosition_ = map->LatLngToLocal(endPoint_);
    setPos(localPosition.X, localPosition.Y);
    setFlag(ItemIgnoresTransformations, true);
    setZValue(4);
}

DistanceMeasureItem::~DistanceMeasureItem() = default;

QPoint DistanceMeasureItem::EndOffset() const
{
    return QPoint(endLocalPosition_.X - localPosition.X, endLocalPosition_.Y - localPosition.Y);
}

QRectF DistanceMeasureItem::boundingRect() const
{
    // The start cross reaches crossArm to each side of the origin, which sets the least extent. An
    // end at 30, -20 gives left -7, top -20, width 37 and height 27.
    const QPoint d = EndOffset();
    const int left = std::min(d.x(), -crossArm);
    const int top = std::min(d.y(), -crossArm);
    return QRectF(left, top, std::max(d.x(), crossArm) - left, std::max(d.y(), crossArm) - top);
}

QString DistanceMeasureItem::MeasureText() const
{
    const MetresEastNorth m = MetresBetween(startPoint_, endPoint_);
    // The distance is the straight hypotenuse of the two offsets: 3 east and 4 north give 5.
    return QString::asprintf("%9.2f, %9.2f (%10.2f)", m.east, m.north, std::sqrt(m.east * m.east + m.north * m.north));
}

void DistanceMeasureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    endLocalPosition_ = map_->LatLngToLocal(endPoint_);
    const QPoint d = EndOffset();
    painter->setPen(QColor(220, 220, 220, 255));
    painter->drawLine(QPoint(0, 0), d);
    painter->setPen(Qt::yellow);
    painter->drawLine(-crossArm, 0, crossArm, 0);
    painter->drawLine(0, -crossArm, 0, crossArm);
    painter->setPen(Qt::green);
    painter->drawLine(d.x() - crossArm, d.y(), d.x() + crossArm, d.y());
    painter->drawLine(d.x(), d.y() - crossArm, d.x(), d.y() + crossArm);
    painter->setPen(Qt::white);
    QFont font = painter->font();
    font.setPixelSize(20);
    painter->setFont(font);
    // An offset of 9 puts the text start just past the cross arms of 7.
    painter->drawText(d.x() + 9, d.y() + 9, MeasureText());
}

void DistanceMeasureItem::RefreshPos()
{
    prepareGeometryChange();
    localPosition = map_->LatLngToLocal(startPoint_);
    setPos(localPosition.X, localPosition.Y);
    endLocalPosition_ = map_->LatLngToLocal(endPoint_);
}

void DistanceMeasureItem::SetStart(const internals::PointLatLng& point)
{
    // Moving the start also changes the end's offset and with it the bounding rectangle, so the
    // scene is told before either changes.
    prepareGeometryChange();
    startPoint_ = point;
    localPosition = map_->LatLngToLocal(point);
    setPos(localPosition.X, localPosition.Y);
    update();
}

void DistanceMeasureItem::SetEnd(const internals::PointLatLng& point)
{
    // The item stays where it is; only the offset to the end, and so the bounding rectangle,
    // changes.
    prepareGeometryChange();
    endPoint_ = point;
    endLocalPosition_ = map_->LatLngToLocal(point);
    update();
}

}  // namespace mapcontrol
