#pragma once

#include "map/core/Point.h"
#include "map/internals/PointLatLng.h"
#include "map/mapcontrol/PlacedItem.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPixmap>

namespace mapcontrol {

class MapGraphicItem;

// What the home and ground-station markers share: an icon at a fixed place
// and a safety circle of safeArea metres, green while the aircraft marker
// finds the aircraft inside it and red once it has left.
class SafeAreaMarker : public QObject, public QGraphicsItem, public PlacedItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    ~SafeAreaMarker() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    void RefreshPos() override;

    internals::PointLatLng Coord() const { return position; }
    void SetSafe(bool value);
    int SafeAreaPixels() const { return safeAreaPixels; }

    bool safe = true;
    bool showSafeArea;
    // Metres.
    int safeArea = 1000;
    // Metres, for the aircraft's slant distance.
    int altitude = 0;

protected:
    SafeAreaMarker(MapGraphicItem* map, const QString& iconPath, bool showSafeArea);

private:
    int PixelsOfSafeArea() const;

    MapGraphicItem* map_;
    QPixmap icon_;
    core::Point localPosition;
    internals::PointLatLng position;
    int safeAreaPixels = 0;
};

}  // namespace mapcontrol
