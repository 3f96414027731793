/*
 * Draws a circle around a fixed geographic centre. The metre radius is the lasting value; its
 * pixel radius and the item's position are derived from the map, and RefreshPos must derive them
 * again when the map moves or zooms.
 */
#include "map/mapcontrol/CircularFlightItem.h"

#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"

#include <QPainter>


namespace mapcontrol {

CircularFlightItem::CircularFlightItem(MapGraphicItem* map, MapViewWidget*) : map_(map), centre(map->core->position)
{
    localPosition = map->LatLngToLocal(centre);
    setPos(localPosition.X, localPosition.Y);
    setFlag(ItemIgnoresTransformations, true);
    setZValue(4);
    radiusPixels = RadiusInPixels(radius);
}

CircularFlightItem::~CircularFlightItem() = default;

int CircularFlightItem::RadiusInPixels(double metres) const
{
    // The cast drops the fraction: 7.9 becomes 7, and 0.4 becomes 0, which is then raised to 1.
    const int pixels = int(map_->MetresToPixels(metres, centre));
    return pixels == 0 ? 1 : pixels;
}

void CircularFlightItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPen pen = painter->pen();
    pen.setColor(colour);
    pen.setWidth(2);
    painter->setPen(pen);
    const int r = radiusPixels;
    // The item's origin is the centre, so the circle spans -r to r.
    painter->drawEllipse(QRect(-r, -r, 2 * r, 2 * r));
    pen.setWidth(1);
    painter->setPen(pen);
    painter->drawLine(-3, 0, 3, 0);
    painter->drawLine(0, -3, 0, 3);
}

QRectF CircularFlightItem::boundingRect() const
{
    const int r = radiusPixels;
    return QRectF(-r, -r, 2 * r, 2 * r);
}

void CircularFlightItem::SetRadius(double metres)
{
    radius = metres;
    radiusPixels = RadiusInPixels(metres);
}

void CircularFlightItem::RefreshPos()
{
    // Must precede the new radius, since boundingRect depends on it and the scene has to note the
    // old area first.
    prepareGeometryChange();
    localPosition = map_->LatLngToLocal(centre);
    setPos(localPosition.X, localPosition.Y);
    radiusPixels = RadiusInPixels(radius);
}

}  // namespace mapcontrol
