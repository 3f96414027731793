#pragma once
// A layer drawn over the base map: an item, child of the map item, that
// covers the whole map item and follows its size. Paints ask for the exposed
// area (ItemUsesExtendedStyleOption), so a layer can draw only what is
// repainted. GUI thread only.

#include <QGraphicsItem>
#include <QObject>

namespace mapcontrol {
class MapGraphicItem;
}

class MapLayer : public QObject, public QGraphicsItem {
public:
    explicit MapLayer(mapcontrol::MapGraphicItem* map);
    ~MapLayer() override;

    QRectF boundingRect() const override { return bounds_; }

protected:
    mapcontrol::MapGraphicItem* const map_;

private:
    void followMapBounds();

    QRectF bounds_;
};
