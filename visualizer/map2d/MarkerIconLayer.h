#pragma once
// The status icons of the frame markers, drawn for all of them in one pass
// over the map. Drawn by each marker item, an icon would cost the view a
// painter save, transform and restore per marker at every repaint, most of
// a repaint with the thousands of markers of a survey. The marker items
// stay what takes clicks, focus and tool tips, and draw a thumbnail while
// they show one; the layer takes none of that. GUI thread only.

#include "visualizer/map2d/MapLayer.h"

#include <QPainterPath>

#include <cstdint>
#include <map>

class SLAMFrameItem;

class MarkerIconLayer : public MapLayer {
public:
    using Markers = std::map<std::uint64_t, SLAMFrameItem*>;

    // Draws the icons of `markers`, which outlive the layer.
    MarkerIconLayer(mapcontrol::MapGraphicItem* map, const Markers& markers);
    ~MarkerIconLayer() override;

    // Empty: nothing under the layer is hidden from the mouse.
    QPainterPath shape() const override { return QPainterPath(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;

private:
    const Markers& markers_;
};
