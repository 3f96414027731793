/*
 * Instantiates the picture views for both resize behaviours here, since the header declares them
 * extern and leaves out the constructor bodies.
 */
#include "visualizer/widgets/PictureView.h"

template <OnResize Resize>
PictureView<Resize>::PictureView(QWidget* parent) : ZoomableImage<QWidget, Resize>(parent)
{
    // The base class depends on Resize, so its members need this-> to be found.
    this->setBaseSize(100, 100);
    this->setMinimumHeight(128);
}

template <OnResize Resize>
PictureView<Resize>::~PictureView() = default;

template <OnResize Resize>
PictureViewHoldingPixels<Resize>::PictureViewHoldingPixels(QWidget* parent) : PictureView<Resize>(parent)
{
}

template <OnResize Resize>
PictureViewHoldingPixels<Resize>::~PictureViewHoldingPixels() = default;

template class PictureView<OnResize::Refit>;
template class PictureView<OnResize::KeepView>;
template class PictureViewHoldingPixels<OnResize::Refit>;
template class PictureViewHoldingPixels<OnResize::KeepView>;
