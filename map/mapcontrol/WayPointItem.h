#pragma once

#include "map/internals/PointLatLng.h"
#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/PlacedItem.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPixmap>
#include <QString>

class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

namespace mapcontrol {

class MapGraphicItem;

// A numbered waypoint on the map: an icon whose bottom centre sits on the
// position, a number label, a tooltip with its values; it can be dragged,
// and while it is a label shows its coordinate and its offset from the
// waypoint numbered one less. Waypoints keep their numbers consistent among
// themselves through the map view's waypoint signals (the slots below).
class WayPointItem : public QObject, public QGraphicsItem, public PlacedItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum { Type = WayPointType };

    // The caller makes the waypoint a child of the map item.
    WayPointItem(const internals::PointLatLng& coord, double altitude, MapGraphicItem* map);
    WayPointItem(const internals::PointLatLng& coord, double altitude, const QString& description,
                 MapGraphicItem* map);
    ~WayPointItem() override;

    virtual void SetShowNumber(const bool& value);
    virtual void SetMarkerVisible(const bool& value);
    virtual void SetEditable(const bool& value);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    internals::PointLatLng Coord() const { return coord; }
    void SetCoord(const internals::PointLatLng& value);
    QString Description() const { return description; }
    void SetDescription(const QString& value);
    double Altitude() const { return altitude; }
    void SetAltitude(const double& value);
    double RelativeAltitude() const { return relativeAltitude; }
    void SetRelativeAltitude(const double& value);
    double ReferenceAltitude() const { return referenceAltitude; }
    void SetReferenceAltitude(const double& value);
    float Heading() const { return heading; }
    void SetHeading(const float& value);
    int Number() const { return number; }
    void SetNumber(const int& value);
    bool Reached() const { return reached; }
    void SetReached(const bool& value);
    bool ShowNumber() const { return showNumber; }
    bool MarkerVisible() const { return markerVisible; }
    bool Editable() const { return editable; }
    bool Dragging() const { return dragging; }

    void RefreshPos() override;
    void RefreshToolTip();
    // The map item's first waypoint numbered one less; null when none.
    WayPointItem* PreviousWaypoint() const;

    // Waypoints that exist; a new waypoint takes this as its number.
    static int WaypointCount() { return waypointCount; }

public slots:
    void WPDeleted(const int& onumber);
    void WPInserted(const int& onumber, WayPointItem* waypoint);
    void WPRenumbered(const int& oldnumber, const int& newnumber, WayPointItem* waypoint);

signals:
    void WPNumberChanged(const int& oldnumber, const int& newnumber, WayPointItem* waypoint);
    void WPValuesChanged(WayPointItem* waypoint);
    void WPEdit(const int& number, WayPointItem* waypoint);

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    static int waypointCount;

    void CreateNumberLabel();
    // Shows number in the label, when there is one; resize also fits its
    // background to the new text.
    void ShowNumberInLabel(bool resize);
    // After a value changed: tooltip, WPValuesChanged, repaint.
    void ValuesChanged();
    // The coordinate under the item's current position.
    void CoordFromPosition();
    QString DragLabelText() const;

    QPixmap icon_;
    MapGraphicItem* map_;
    bool reachable = true;
    QGraphicsSimpleTextItem* dragLabel_ = nullptr;
    QGraphicsRectItem* dragLabelBackground_ = nullptr;
    QGraphicsSimpleTextItem* numberLabel_ = nullptr;
    QGraphicsRectItem* numberLabelBackground_ = nullptr;
    internals::PointLatLng coord;
    bool reached = false;
    QString description;
    bool markerVisible = true;
    bool editable = true;
    bool showNumber = true;
    bool dragging = false;
    double altitude = 0;
    double relativeAltitude = 50.0;
    double referenceAltitude = 400.0;
    float heading = 0;
    int number = 0;
    bool dragLabelShown = false;
};

}  // namespace mapcontrol
