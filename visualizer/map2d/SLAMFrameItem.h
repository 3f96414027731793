#pragma once
// The marker of one project frame on the 2D map: a small status icon at the
// frame's GPS position. Clicking it (focus) shows a 128-pixel-wide thumbnail
// of the photograph above the point, a double-click opens the photograph
// with the desktop's default application, and the image path is its tool
// tip. The icon is drawn by the layer that draws those of all markers (see
// MarkerIconLayer); the item draws only the thumbnail. GUI thread only.

#include "framework/core/MapFrame.h"

#include <QGraphicsItem>
#include <QImage>

#include <string>

namespace mapcontrol {
class MapGraphicItem;
}

class MarkerIconLayer;

class SLAMFrameItem : public QGraphicsItem {
public:
    // A child of the map item, which converts its position; placed in the
    // map's view by refreshPos(). `icons` draws its icon.
    SLAMFrameItem(mapcontrol::MapGraphicItem* map, const SPtr<Tarnel::MapFrame>& frame, const QImage& icon,
                  MarkerIconLayer* icons);
    ~SLAMFrameItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;

    // Repaints the icon when it changes.
    void setIcon(const QImage& icon);
    // Makes the marker that of another frame, as if made anew for it: what
    // the earlier frame left (focus, thumbnail, selection) goes with it.
    // Placed by refreshPos() again.
    void setFrame(const SPtr<Tarnel::MapFrame>& frame, const QImage& icon);
    const QImage& icon() const { return icon_; }
    const QImage& thumbnail() const { return thumbnail_; }
    // Empty for a frame without a picture file.
    const SPtr<Tarnel::MapFrame>& frame() const { return frame_; }
    // The frame's GPS position, when it has one.
    bool hasPosition() const { return hasPosition_; }
    double longitude() const { return longitude_; }
    double latitude() const { return latitude_; }

    // Places the marker at its position in the map's current view; a frame
    // without a GPS position has no place and stays hidden.
    void refreshPos();

    // The 8 x 8 box around the marker's place, in map-item coordinates.
    QRectF iconBox() const;
    // Draws the icon into that box, on a painter in map-item coordinates.
    void drawIcon(QPainter* painter) const;

    // The photograph, drawn into a 128-pixel-wide box of the same aspect
    // (integer height).
    static QSize thumbnailSize(const QSize& picture);

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::string imagePath() const;
    // The item draws itself only while it shows a thumbnail.
    void setThumbnail(const QImage& thumbnail);

    mapcontrol::MapGraphicItem* const map_;
    MarkerIconLayer* const icons_;
    SPtr<Tarnel::MapFrame> frame_;
    double longitude_ = 0;
    double latitude_ = 0;
    bool hasPosition_ = false;
    QImage icon_;
    // The icon as the box shows it on an unscaled map (see glyphOf).
    QImage glyph_;
    QImage thumbnail_;
};

// Draws the whole image scaled into the rectangle with the inclusive corners
// (left, top) and (right, bottom).
void drawImageInRect(QPainter* painter, int left, int top, int right, int bottom, const QImage& image);
