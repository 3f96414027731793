/*
 * Keeps the icons of the visible markers in one off-screen picture and copies its exposed part to
 * the view. iconChanged() patches a picture that is still valid, while iconsMoved() only marks it
 * stale. The next paint() then rebuilds a stale or outgrown picture through redraw().
 */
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
    if (stale_ || drawnFor_ != boundingRect())
        redraw();
    const QRectF exposed = option->exposedRect.intersected(drawnFor_);
    // The picture starts at (0, 0), the layer at its bounds' corner: with that corner at (-100,
    // -50), layer point (0, 0) is read from picture point (100, 50).
    painter->drawImage(exposed, picture_, exposed.translated(-drawnFor_.topLeft()));
}

void MarkerIconLayer::redraw()
{
    drawnFor_ = boundingRect();
    const QSize size = drawnFor_.size().toSize();
    if (picture_.size() != size)
        picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::transparent);
    QPainter painter(&picture_);
    painter.translate(-drawnFor_.topLeft());
    const QRectF area = drawnFor_;
    for (const auto& entry : markers_) {
        const SLAMFrameItem& marker = *entry.second;
        if (marker.isVisible() && area.intersects(marker.iconBox())) {
            marker.drawIcon(&painter);
            ++iconsDrawn_;
        }
    }
    stale_ = false;
}

void MarkerIconLayer::iconChanged(const SLAMFrameItem& marker)
{
    if (!marker.isVisible())
        return;
    update(marker.iconBox());
    // An outdated picture is left alone: the next paint redraws it whole, this icon included.
    if (stale_ || drawnFor_ != boundingRect())
        return;
    QPainter painter(&picture_);
    painter.translate(-drawnFor_.topLeft());
    marker.drawIcon(&painter);
    ++iconsDrawn_;
}

void MarkerIconLayer::iconsMoved()
{
    if (stale_)
        return;
    stale_ = true;
    update();
}
