// The map view's waypoints and the lines between them.

#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "map/mapcontrol/WayPointItem.h"
#include "map/mapcontrol/WaypointLineItem.h"

namespace mapcontrol {

// The view acts as a hub: a waypoint's renumbering goes to the view's signal and from there to
// every connected waypoint, the sender included. The pointer sent along lets a receiver recognise
// itself. AdoptWP already calls this; a second call on the same item would deliver everything
// twice.
void MapViewWidget::ConnectWP(WayPointItem* item)
{
    connect(item, &WayPointItem::WPNumberChanged, this, &MapViewWidget::WPNumberChanged);
    connect(item, &WayPointItem::WPValuesChanged, this, &MapViewWidget::WPValuesChanged);
    connect(this, &MapViewWidget::WPInserted, item, &WayPointItem::WPInserted);
    connect(this, &MapViewWidget::WPNumberChanged, item, &WayPointItem::WPRenumbered);
    connect(this, &MapViewWidget::WPDeleted, item, &WayPointItem::WPDeleted);
}

void MapViewWidget::AdoptWP(WayPointItem* item)
{
    ConnectWP(item);
    item->setParentItem(map);
}

// Placed at the Core's current position with altitude 0. Unlike WPInsert, the WPCreate calls set
// no number and emit no WPInserted, so the other waypoints are not told.
WayPointItem* MapViewWidget::WPCreate()
{
    auto* item = new WayPointItem(core->position, 0.0, map);
    AdoptWP(item);
    return item;
}

void MapViewWidget::WPCreate(WayPointItem* item) { AdoptWP(item); }

void MapViewWidget::WPCreate(const internals::PointLatLng&, WayPointItem* item) { AdoptWP(item); }

WayPointItem* MapViewWidget::WPCreate(const internals::PointLatLng& coord, const int& altitude)
{
    return WPCreate(coord, altitude, QString());
}

WayPointItem* MapViewWidget::WPCreate(const internals::PointLatLng& coord, const int& altitude,
                                      const QString& description)
{
    auto* item = new WayPointItem(coord, double(altitude), description, map);
    AdoptWP(item);
    return item;
}

WayPointItem* MapViewWidget::WPInsert(const int& position)
{
    auto* item = new WayPointItem(core->position, 0.0, map);
    WPInsert(item, position);
    return item;
}

void MapViewWidget::WPInsert(WayPointItem* item, const int& position)
{
    // Numbered before it is connected: the others hear of it only as an
    // insertion.
    item->SetNumber(position);
    AdoptWP(item);
    // The new waypoint is connected by now and receives its own insertion too. The position is
    // passed on unchecked, and any shifting of numbers is left to the receivers.
    emit WPInserted(position, item);
}

WayPointItem* MapViewWidget::WPInsert(const internals::PointLatLng& coord, const int& altitude, const int& position)
{
    return WPInsert(coord, altitude, QString(), position);
}

WayPointItem* MapViewWidget::WPInsert(const internals::PointLatLng& coord, const int& altitude,
                                      const QString& description, const int& position)
{
    auto* item = new WayPointItem(coord, double(altitude), description, map);
    WPInsert(item, position);
    return item;
}

void MapViewWidget::WPDelete(WayPointItem* item)
{
    // Emitted while the item still exists, since its number is needed and listeners may still look
    // at it. Its lines are not touched here; DropBrokenLines removes them at the next use of the
    // lines.
    emit WPDeleted(item->Number());
    delete item;
}

void MapViewWidget::WPDeleteAll()
{
    // childItems() returns a copy of the list, so deleting during the loop is possible. No
    // WPDeleted is emitted for these.
    for (QGraphicsItem* child : map->childItems()) {
        if (child->type() == WayPointType)
            delete child;
    }
}

QList<WayPointItem*> MapViewWidget::WPSelected()
{
    QList<WayPointItem*> selected;
    for (QGraphicsItem* item : scene()->selectedItems()) {
        // The cast goes by the item's type() and gives null for anything else that is selected,
        // such as another kind of marker.
        if (auto* w = qgraphicsitem_cast<WayPointItem*>(item))
            selected << w;
    }
    return selected;
}

// Nothing is emitted here; others learn of the change only through the item's own WPNumberChanged,
// and so only if ConnectWP was called for it.
void MapViewWidget::WPRenumber(WayPointItem& item, const int& newnumber) { item.SetNumber(newnumber); }

QMap<int, WayPointItem*> MapViewWidget::WaypointsByNumber()
{
    QMap<int, WayPointItem*> byNumber;
    for (QGraphicsItem* item : scene()->items()) {
        if (auto* w = qgraphicsitem_cast<WayPointItem*>(item))
            byNumber.insert(w->Number(), w);
    }
    return byNumber;
}

// Removes two kinds of entry: those whose line was deleted elsewhere, leaving a null pointer, and
// those whose line exists but is no longer joined. erase() returns the next entry, so the iterator
// advances only for lines that stay.
void MapViewWidget::DropBrokenLines()
{
    for (auto it = waypointLines.begin(); it != waypointLines.end();) {
        if (*it && (*it)->Joined()) {
            ++it;
            continue;
        }
        delete it->data();
        it = waypointLines.erase(it);
    }
}

// The result is a separate list without null pointers, which lets callers remove entries from
// waypointLines while they loop over it.
QList<WaypointLineItem*> MapViewWidget::WaypointLines()
{
    DropBrokenLines();
    QList<WaypointLineItem*> lines;
    for (const QPointer<WaypointLineItem>& line : waypointLines)
        lines << line.data();
    return lines;
}

void MapViewWidget::WPLineCreate(WayPointItem* from, WayPointItem* to, const QColor& colour)
{
    // Direction does not count: a line from 2 to 5 also stands for 5 to 2, and the existing line
    // keeps its colour.
    for (WaypointLineItem* line : WaypointLines()) {
        if (line->ConnectsTo(from->Number()) && line->ConnectsTo(to->Number()))
            return;
    }
    waypointLines << new WaypointLineItem(from, to, colour, map);
}

void MapViewWidget::WPLineDelete(WayPointItem* from, WayPointItem* to)
{
    for (WaypointLineItem* line : WaypointLines()) {
        if (line->ConnectsTo(from->Number()) && line->ConnectsTo(to->Number())) {
            // Taken out before it is deleted: afterwards the stored QPointer would be null and no
            // longer match the line.
            waypointLines.removeOne(line);
            delete line;
            return;
        }
    }
}

void MapViewWidget::WPLinesRemoveAt(WayPointItem* wp)
{
    QList<WayPointItem*> neighbours;
    for (WaypointLineItem* line : WaypointLines()) {
        if (!line->ConnectsTo(wp->Number()))
            continue;
        for (WayPointItem* end : {line->From(), line->To()}) {
            if (end != wp)
                neighbours << end;
        }
        waypointLines.removeOne(line);
        delete line;
    }
    // At the end of a path there is one neighbour and nothing to join; with three or more there is
    // no single pair, so the gap stays open.
    if (neighbours.size() == 2)
        WPLineCreate(neighbours[0], neighbours[1], Qt::green);
}

void MapViewWidget::WPLinesDeleteAll()
{
    // Each deletion turns its entry in waypointLines into a null pointer, and clear() then drops
    // them all. The waypoints stay.
    for (WaypointLineItem* line : WaypointLines())
        delete line;
    waypointLines.clear();
}

}  // namespace mapcontrol
