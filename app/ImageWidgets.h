#pragma once
// The picture views of the frame panel (one per camera) and of the image
// viewer tab; the map point window's views are the visualizer's. They share
// one design; the frame panel's and the image viewer's re-fit on every resize
// (zoom and pan are lost), the map point view's keep their rectangle.

#include "framework/image/GImage.h"
#include "visualizer/widgets/ImageCellWidgets.h"
#include "visualizer/widgets/ZoomableImage.h"

namespace Tarnel {

class QImageWidget : public ZoomableImage<QWidget, true> {
public:
    // Base size 100 x 100, minimum height 128.
    explicit QImageWidget(QWidget* parent = nullptr);
    ~QImageWidget() override;
};

// Also keeps alive the pixels that image wraps without copying.
class GImageWidget : public QImageWidget {
public:
    explicit GImageWidget(QWidget* parent = nullptr);
    ~GImageWidget() override;

    GImage gimage;
};

}  // namespace Tarnel

// The picture area of the image viewer tab.
class ShowMatWidget : public ZoomableImage<QWidget, true> {
public:
    explicit ShowMatWidget(QWidget* parent = nullptr);
    ~ShowMatWidget() override;
};
