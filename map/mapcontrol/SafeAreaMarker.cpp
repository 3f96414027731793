#include "map/mapcontrol/SafeAreaMarker.h"

#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MarkerIcon.h"

#include <QPainter>

namespace mapcontrol {

SafeAreaMarker::SafeAreaMarker(MapGraphicItem* map, const QString& iconPath, bool showSafeArea)
    : showSafeArea(showSafeArea),
      map_(map),
      icon_(MarkerIcon(iconPath)),
      localPosition(map->LatLngToLocal(map->core->position))
{
    setPos(localPosition.X, localPosition.Y);
    // Placed at the view's position first; the first refresh moves it here.
    position = internals::PointLatLng(50, 50);
    // A circle shown from the start needs its size before the first
    // refresh.
    if (showSafeArea)
        safeAreaPixels = PixelsOfSafeArea();
    setFlag(ItemIgnoresTransformations, true);
    setZValue(4);
}

SafeAreaMarker::~SafeAreaMarker() = default;

int SafeAreaMarker::PixelsOfSafeArea() const
{
    return int(map_->MetresToPixels(safeArea, position));
}

void SafeAreaMarker::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->drawPixmap(-icon_.width() / 2, -icon_.height() / 2, icon_);
    if (showSafeArea) {
        painter->setPen(safe ? Qt::green : Qt::red);
        const int r = safeAreaPixels;
        painter->drawEllipse(QRectF(-r, -r, 2 * r, 2 * r));
    }
}

QRectF SafeAreaMarker::boundingRect() const
{
    const QRectF iconRect(-icon_.width() / 2, -icon_.height() / 2, icon_.width(), icon_.height());
    if (!showSafeArea)
        return iconRect;
    const int r = safeAreaPixels;
    // A circle smaller than the icon still leaves the icon inside.
    return QRectF(-r, -r, 2 * r, 2 * r).united(iconRect);
}

void SafeAreaMarker::RefreshPos()
{
    prepareGeometryChange();
    localPosition = map_->LatLngToLocal(position);
    setPos(localPosition.X, localPosition.Y);
    if (showSafeArea)
        safeAreaPixels = PixelsOfSafeArea();
}

void SafeAreaMarker::SetSafe(bool value)
{
    safe = value;
    update();
}

}  // namespace mapcontrol
