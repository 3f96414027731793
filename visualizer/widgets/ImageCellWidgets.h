#pragma once
// The picture cells of the map point window keep their zoom and pan when the
// window is resized.

#include "visualizer/widgets/PictureView.h"

using QImageWidget = PictureView<OnResize::KeepView>;
using GImageWidget = PictureViewHoldingPixels<OnResize::KeepView>;
