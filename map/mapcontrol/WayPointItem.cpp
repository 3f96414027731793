/*
 * Keeps a numbered marker's coordinate, pixel position and labels in step. Normally coord leads
 * and RefreshPos derives the pixels from it; during a drag the pixels lead and CoordFromPosition
 * derives coord. Setters store their value, renew the tooltip and emit a signal. Numbers come from
 * a shared count, and WPDeleted, WPInserted and WPRenumbered shift this waypoint's number when
 * another one changes, so each of the others has to be told for the sequence to stay consecutive.
 */
#include "map/mapcontrol/WayPointItem.h"

#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MetreConversions.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace mapcontrol {

namespace {

const QString plainMarker = QStringLiteral(":/markers/images/marker.png");
const QString reachedMarker = QStringLiteral(":/markers/images/bigMarkerGreen.png");

QString CoordText(const internals::PointLatLng& p)
{
    // Six decimals of a degree resolve about 0.11 m of latitude.
    return QString::number(p.Lat, 'f', 6) + QStringLiteral("   ") + QString::number(p.Lng, 'f', 6);
}

}  // namespace

// Counts the waypoints alive in the whole process, not per map.
int WayPointItem::waypointCount = 0;

WayPointItem::WayPointItem(const internals::PointLatLng& coord, double altitude, MapGraphicItem* map)
    : WayPointItem(coord, altitude, QString(), map)
{
}

// number takes the count before it is raised, so with three waypoints alive the new one gets 3 and
// the very first gets 0.
WayPointItem::WayPointItem(const internals::PointLatLng& coord, double altitude, const QString& description,
                           MapGraphicItem* map)
    : icon_(plainMarker),
      map_(map),
      coord(coord),
      description(description),
      altitude(altitude),
      number(waypointCount)
{
    ++waypointCount;
    setFlag(ItemIsMovable, true);
    setFlag(ItemIgnoresTransformations, true);
    setFlag(ItemIsSelectable, true);
    // Passing the flag its own value creates the label if numbers are on.
    SetShowNumber(showNumber);
    RefreshToolTip();
    RefreshPos();
}

WayPointItem::~WayPointItem()
{
    // Only the count drops here; the other waypoints keep their numbers until WPDeleted is called
    // on them.
    --waypointCount;
    // Deleting a child takes it out of the child list, so the base destructor does not delete it
    // again.
    delete numberLabel_;
    delete numberLabelBackground_;
}

void WayPointItem::SetShowNumber(const bool& value)
{
    showNumber = value;
    // Text and background are created and deleted together, so testing the text covers both. They
    // must be set to null afterwards, as the destructor deletes whatever they still point to.
    if (numberLabel_ && !value) {
        delete numberLabel_;
        delete numberLabelBackground_;
        numberLabel_ = nullptr;
        numberLabelBackground_ = nullptr;
    } else if (!numberLabel_ && value) {
        CreateNumberLabel();
    }
    update();
}

void WayPointItem::CreateNumberLabel()
{
    // The icon's bottom edge is at y = 0, so this lies just above its middle: -22 for an icon 40
    // pixels high.
    const QPointF at(18, -(icon_.height() / 2) - 2);
    numberLabel_ = new QGraphicsSimpleTextItem(this);
    numberLabel_->setBrush(Qt::white);
    // Keeps the text above the background, which is added later and would otherwise cover it.
    numberLabel_->setZValue(3);
    numberLabel_->setPos(at);
    numberLabelBackground_ = new QGraphicsRectItem(this);
    numberLabelBackground_->setBrush(QBrush(Qt::black));
    numberLabelBackground_->setOpacity(0.5);
    numberLabelBackground_->setPos(at);
    ShowNumberInLabel(true);
}

void WayPointItem::ShowNumberInLabel(bool resize)
{
    // No label exists while numbers are hidden, so callers need not check.
    if (!numberLabel_)
        return;
    numberLabel_->setText(QString::number(number));
    if (resize) {
        const QRectF r = numberLabel_->boundingRect();
        // Pads the text by two pixels on the left and one on the right.
        numberLabelBackground_->setRect(r.x() - 2, r.y(), r.width() + 3, r.height());
    }
}

// The number is a child item that paints itself, so skipping the icon in paint would not hide it.
// Showing the marker also turns the number on, even if it was off before.
void WayPointItem::SetMarkerVisible(const bool& value)
{
    markerVisible = value;
    SetShowNumber(value);
}

void WayPointItem::SetEditable(const bool& value)
{
    editable = value;
    setFlag(ItemIsMovable, value);
    // With this flag a marker keeps its screen size at any zoom; an editable one follows the
    // view's transformation instead.
    setFlag(ItemIgnoresTransformations, !value);
}

QRectF WayPointItem::boundingRect() const
{
    // The origin is the middle of the bottom edge, so the icon stands on its coordinate.
    return QRectF(-icon_.width() / 2, -icon_.height(), icon_.width(), icon_.height());
}

void WayPointItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!markerVisible)
        return;
    painter->drawPixmap(-icon_.width() / 2, -icon_.height(), icon_);
    // An outline covers one pixel more than the rectangle's size, so one less keeps it within
    // boundingRect.
    if (isSelected())
        painter->drawRect(QRectF(-icon_.width() / 2, -icon_.height(), icon_.width() - 1, icon_.height() - 1));
}

// The common end of the setters that leave the position alone. They must store the value first,
// since the tooltip and the signal's receivers read it from the object.
void WayPointItem::ValuesChanged()
{
    RefreshToolTip();
    emit WPValuesChanged(this);
    update();
}

void WayPointItem::SetAltitude(const double& value)
{
    altitude = value;
    ValuesChanged();
}

void WayPointItem::SetRelativeAltitude(const double& value)
{
    relativeAltitude = value;
    // A relative 50 over a reference of 120 gives 170. SetAltitude leaves both parts alone, so the
    // next change of either replaces an altitude set there.
    altitude = relativeAltitude + referenceAltitude;
    ValuesChanged();
}

void WayPointItem::SetReferenceAltitude(const double& value)
{
    referenceAltitude = value;
    altitude = relativeAltitude + referenceAltitude;
    ValuesChanged();
}

void WayPointItem::SetHeading(const float& value)
{
    heading = value;
    ValuesChanged();
}

void WayPointItem::SetDescription(const QString& value)
{
    description = value;
    ValuesChanged();
}

void WayPointItem::SetCoord(const internals::PointLatLng& value)
{
    coord = value;
    // Receivers find the new coord but still the old pixel position, as RefreshPos comes after.
    emit WPValuesChanged(this);
    RefreshPos();
    RefreshToolTip();
    update();
}

void WayPointItem::SetNumber(const int& value)
{
    // Emitted before the change, so a receiver that asks this waypoint for its number still gets
    // the old one.
    emit WPNumberChanged(number, value, this);
    number = value;
    RefreshToolTip();
    ShowNumberInLabel(true);
    update();
}

void WayPointItem::SetReached(const bool& value)
{
    // A waypoint that is not reachable keeps its state and icon, whichever value is passed.
    if (!reachable)
        return;
    reached = value;
    emit WPValuesChanged(this);
    // The two pictures need not share a size.
    prepareGeometryChange();
    icon_.load(value ? reachedMarker : plainMarker);
    update();
}

void WayPointItem::RefreshPos()
{
    const core::Point p = map_->LatLngToLocal(coord);
    setPos(p.X, p.Y);
}

// arg() serves the lowest placeholder first, so the unused %3 shifts nothing: %4 takes the third
// argument, the coordinate.
void WayPointItem::RefreshToolTip()
{
    // One pass over the placeholders, so a description that holds "%1" is
    // shown as it is.
    setToolTip(QStringLiteral("WayPoint Number: %1\nDescription: %2\nCoordinate: %4\nAltitude: %5 m (MSL)\n"
                              "Heading: %6 deg")
                   .arg(QString::number(number), description, CoordText(coord), QString::number(altitude, 'g', 6),
                        QString::number(double(heading), 'g', 6)));
}

WayPointItem* WayPointItem::PreviousWaypoint() const
{
    // Searches the map item's children for the number one below this one; the lowest waypoint has
    // none and gets null.
    for (QGraphicsItem* child : map_->childItems()) {
        auto* w = qgraphicsitem_cast<WayPointItem*>(child);
        if (w && w->number + 1 == number)
            return w;
    }
    return nullptr;
}

void WayPointItem::WPDeleted(const int& onumber)
{
    // Closes the gap: when 2 is deleted, 3 and 4 become 2 and 3.
    if (number > onumber)
        --number;
    ShowNumberInLabel(true);
    RefreshToolTip();
    update();
}

void WayPointItem::WPInserted(const int& onumber, WayPointItem* waypoint)
{
    // The inserted waypoint already has its number and must not move out of its own way.
    if (waypoint == this)
        return;
    // Equality counts because the newcomer takes that place: an insertion at 2 turns 2 and 3 into
    // 3 and 4.
    if (onumber <= number)
        ++number;
    ShowNumberInLabel(false);
    RefreshToolTip();
    update();
}

void WayPointItem::WPRenumbered(const int& oldnumber, const int& newnumber, WayPointItem* waypoint)
{
    if (waypoint == this)
        return;
    // The waypoints between the old and the new place close the gap the
    // moved one leaves and open the one it takes, so the numbers stay unique
    // and consecutive.
    if (oldnumber < newnumber && oldnumber < number && number <= newnumber) {
        // A move from 1 to 4 brings 2, 3 and 4 down to 1, 2 and 3.
        --number;
        ShowNumberInLabel(true);
        RefreshToolTip();
    } else if (oldnumber > newnumber && newnumber <= number && number < oldnumber) {
        // A move from 4 to 1 takes 1, 2 and 3 up to 2, 3 and 4.
        ++number;
        ShowNumberInLabel(true);
        RefreshToolTip();
    }
    update();
}

void WayPointItem::CoordFromPosition()
{
    // The reverse of RefreshPos, in whole pixels: the fraction is cut off.
    coord = map_->LocalToLatLng(int(pos().x()), int(pos().y()));
}

QString WayPointItem::DragLabelText() const
{
    QString text = QStringLiteral(" ") + CoordText(coord);
    if (const WayPointItem* previous = PreviousWaypoint()) {
        // A previous waypoint 30 m to the west and 40 m to the south gives dx=30.00, dy=40.00,
        // dis=50.00.
        const MetresEastNorth m = MetresBetween(previous->coord, coord);
        text += QStringLiteral(" (dx=%1, dy=%2, dis=%3)")
                    .arg(QString::number(m.east, 'f', 2), QString::number(m.north, 'f', 2),
                         QString::number(std::sqrt(m.east * m.east + m.north * m.north), 'f', 2));
    }
    return text;
}

void WayPointItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && editable) {
        // A press while the label of a drag is still up is swallowed.
        if (dragLabelShown)
            return;
        const QPointF at(10, -icon_.height());
        // Both label items start out empty; the first mouse move fills in the text and sizes the
        // background.
        dragLabel_ = new QGraphicsSimpleTextItem(this);
        dragLabel_->setPen(QPen(Qt::red));
        dragLabel_->setZValue(3);
        dragLabel_->setPos(at);
        dragLabelBackground_ = new QGraphicsRectItem(this);
        dragLabelBackground_->setBrush(QBrush(QColor(255, 255, 255, 128)));
        dragLabelBackground_->setOpacity(0.5);
        dragLabelBackground_->setPos(at);
        dragLabelBackground_->setRect(dragLabel_->boundingRect());
        dragLabelShown = true;
        RefreshToolTip();
        dragging = true;
    }
    // The base class does the selecting and the moving, so it needs the event too.
    QGraphicsItem::mousePressEvent(event);
}

void WayPointItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (dragging && editable && dragLabel_) {
        // Runs before the base class moves the item for this event, so coord is one step behind
        // the pointer until the release handler reads the final position.
        CoordFromPosition();
        dragLabel_->setText(DragLabelText());
        dragLabelBackground_->setRect(dragLabel_->boundingRect());
        emit WPValuesChanged(this);
    }
    QGraphicsItem::mouseMoveEvent(event);
}

void WayPointItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // dragLabelShown is set by a press that began a drag here, so other releases go straight to
    // the base class.
    if (event->button() == Qt::LeftButton && editable && dragLabelShown) {
        delete dragLabel_;
        delete dragLabelBackground_;
        dragLabel_ = nullptr;
        dragLabelBackground_ = nullptr;
        dragLabelShown = false;
        CoordFromPosition();
        dragging = false;
        RefreshToolTip();
        emit WPValuesChanged(this);
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

void WayPointItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Asks for the edit even when the marker cannot be dragged.
    if (event->button() == Qt::LeftButton)
        emit WPEdit(number, this);
    QGraphicsItem::mouseDoubleClickEvent(event);
}

}  // namespace mapcontrol
