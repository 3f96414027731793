#pragma once

#include <QGraphicsItemGroup>
#include <QObject>

namespace mapcontrol {

// A group of trail dots or segments. It is a child of the map item, which
// may delete it before the marker that made it; being a QObject lets the
// marker hold it by QPointer and notice that.
class TrailGroup : public QObject, public QGraphicsItemGroup {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    explicit TrailGroup(QGraphicsItem* parent) : QGraphicsItemGroup(parent) {}
};

}  // namespace mapcontrol
