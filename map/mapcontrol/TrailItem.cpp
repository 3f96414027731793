/*
 * Draws a dot four pixels wide around the item's own origin, so placing it takes no more than
 * moving the item. The tooltip is composed once, in the constructor, and so keeps the time at
 * which the dot was made.
 */
#include "map/mapcontrol/TrailItem.h"

#include <QDateTime>
#include <QPainter>

namespace mapcontrol {

// Leaves the dot at its parent's origin; VehicleMarker::RefreshPos places it from coord.
TrailItem::TrailItem(const internals::PointLatLng& coord, int altitude, const QBrush& color, QGraphicsItem* parent)
    : QGraphicsItem(parent), coord(coord), brush_(color)
{
    const QString position = QStringLiteral(" ") + QString::number(coord.Lat, 'f', 6) + QStringLiteral("   ")
        + QString::number(coord.Lng, 'f', 6);
    setToolTip((tr("Position:") + QStringLiteral("%1\n") + tr("Altitude:") + QStringLiteral("%2\n") + tr("Time:")
                + QStringLiteral("%3"))
                   .arg(position, QString::number(altitude),
                        QDateTime::currentDateTime().toString(Qt::TextDate)));
}

void TrailItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setBrush(brush_);
    painter->drawEllipse(QRect(-2, -2, 4, 4));
}

QRectF TrailItem::boundingRect() const { return QRectF(-2, -2, 4, 4); }

}  // namespace mapcontrol
