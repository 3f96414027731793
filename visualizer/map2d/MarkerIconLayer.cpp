#include "visualizer/map2d/MarkerIconLayer.h"

#include "framework/config/Config.h"
#include "visualizer/map2d/SLAMFrameItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <string>

MarkerIconLayer::MarkerIconLayer(mapcontrol::MapGraphicItem* map, const Markers& markers)
    : MapLayer(map), markers_(markers)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

MarkerIconLayer::~MarkerIconLayer() = default;

void MarkerIconLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* /*widget*/)
{
    static const std::string switchName = "MainWindow.FrameStatus";
    if (Tarnel::Config::Instance().GetInt(switchName, 0) == 0)
        return;
    const QRectF exposed = option->exposedRect;
    for (const auto& entry : markers_) {
        const SLAMFrameItem& marker = *entry.second;
        if (marker.isVisible() && exposed.intersects(marker.iconBox()))
            marker.drawIcon(painter);
    }
}
