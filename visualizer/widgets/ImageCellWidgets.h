#pragma once
// The picture cells of the map point window: they keep their zoom and pan
// when resized.

#include "framework/image/GImage.h"
#include "visualizer/widgets/ZoomableImage.h"

// Base size 100 x 100, minimum height 128: the size of every picture view.
void setImageViewSizes(QWidget& view);

class QImageWidget : public ZoomableImage<QWidget, false> {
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

    Tarnel::GImage gimage;
};
