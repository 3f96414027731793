#pragma once
// The picture views of the standard size, which show frames' pictures: the
// frame panel's and the map point window's. The two kinds differ only in
// what a resize does to the view, and each comes plain or holding the
// pixels its image wraps; their users give them their names.

#include "framework/image/GImage.h"
#include "visualizer/widgets/ZoomableImage.h"

template <OnResize Resize>
class PictureView : public ZoomableImage<QWidget, Resize> {
public:
    // Base size 100 x 100, minimum height 128.
    explicit PictureView(QWidget* parent = nullptr);
    ~PictureView() override;
};

// Also keeps alive the pixels that image wraps without copying.
template <OnResize Resize>
class PictureViewHoldingPixels : public PictureView<Resize> {
public:
    explicit PictureViewHoldingPixels(QWidget* parent = nullptr);
    ~PictureViewHoldingPixels() override;

    Tarnel::GImage gimage;
};

extern template class PictureView<OnResize::Refit>;
extern template class PictureView<OnResize::KeepView>;
extern template class PictureViewHoldingPixels<OnResize::Refit>;
extern template class PictureViewHoldingPixels<OnResize::KeepView>;
