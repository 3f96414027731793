/*
 * Draws a fixed-size icon centred on a geographic point taken from the core when the item is made.
 * RefreshPos must run after the map pans or zooms, since the scene position is in map pixels.
 */
#include "map/mapcontrol/GuidedTargetItem.h"

#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MarkerIcon.h"

#include <QPainter>

namespace mapcontrol {

GuidedTargetItem::GuidedTargetItem(MapGraphicItem* map, MapViewWidget*)
    : map_(map), icon_(MarkerIcon(QStringLiteral(":/markers/images/guidedTarget.png"))), position(map->core->position)
{
    localPosition = map->LatLngToLocal(position);
    setPos(localPosition.X, localPosition.Y);
    // Keeps the icon the same size and upright when the view is scaled or turned.
    setFlag(ItemIgnoresTransformations, true);
    setZValue(5);
}

GuidedTargetItem::~GuidedTargetItem() = default;

void GuidedTargetItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->drawPixmap(-icon_.width() / 2, -icon_.height() / 2, icon_);
}

QRectF GuidedTargetItem::boundingRect() const
{
    // Must cover what paint draws, so both use the same half-size offsets.
    return QRectF(-icon_.width() / 2, -icon_.height() / 2, icon_.width(), icon_.height());
}

void GuidedTargetItem::RefreshPos()
{
    prepareGeometryChange();
    localPosition = map_->LatLngToLocal(position);
    setPos(localPosition.X, localPosition.Y);
}

}  // namespace mapcontrol
