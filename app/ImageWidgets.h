#pragma once
// The picture views of the frame panel (one per camera) and of the image
// viewer tab. Both re-fit the picture on every resize (zoom and pan are
// lost), unlike the map point window's cells, which keep their rectangle.

#include "visualizer/widgets/PictureView.h"
#include "visualizer/widgets/ZoomableImage.h"

namespace Tarnel {

using QImageWidget = PictureView<OnResize::Refit>;
using GImageWidget = PictureViewHoldingPixels<OnResize::Refit>;

}  // namespace Tarnel

// The picture area of the image viewer tab, at the toolkit's default sizes.
class ShowMatWidget : public ZoomableImage<QWidget, OnResize::Refit> {
public:
    explicit ShowMatWidget(QWidget* parent = nullptr);
    ~ShowMatWidget() override;
};
