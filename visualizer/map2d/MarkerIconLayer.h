#pragma once
// The status icons of the frame markers, drawn for all of them in one pass
// over the map. Drawn by each marker item, an icon would cost the view a
// painter save, transform and restore per marker at every repaint, most of
// a repaint with the thousands of markers of a survey. The marker items
// stay what takes clicks, focus and tool tips, and draw a thumbnail while
// they show one; the layer takes none of that. GUI thread only.
//
// The icons are kept drawn in a picture of the layer's size: a repaint
// copies the exposed part of it, and a new or changed icon is drawn into it
// alone, so neither grows with the markers of a long flight. Only when the
// markers move (the view pans, zooms or resizes) or go is the picture drawn
// anew from every marker.

#include "visualizer/map2d/MapLayer.h"

#include <QImage>
#include <QPainterPath>

#include <cstddef>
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

    // A shown marker's icon is new or changed at its place: drawn over what
    // is there, and its box repainted.
    void iconChanged(const SLAMFrameItem& marker);
    // Markers moved or went: every icon is drawn anew at the next paint.
    void iconsMoved();

    // Icons drawn into the picture so far, for those who check that the
    // work of a new marker does not grow with the markers before it.
    std::size_t iconsDrawn() const { return iconsDrawn_; }

private:
    void redraw();

    const Markers& markers_;
    // The icons in layer coordinates, from the bounds' top-left corner.
    QImage picture_;
    QRectF drawnFor_;
    bool stale_ = true;
    std::size_t iconsDrawn_ = 0;
};
