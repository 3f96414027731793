#include "app/ImageWidgets.h"

namespace Tarnel {

QImageWidget::QImageWidget(QWidget* parent) : ZoomableImage(parent)
{
    setImageViewSizes(*this);
}

QImageWidget::~QImageWidget() = default;

GImageWidget::GImageWidget(QWidget* parent) : QImageWidget(parent) {}

GImageWidget::~GImageWidget() = default;

}  // namespace Tarnel

ShowMatWidget::ShowMatWidget(QWidget* parent) : ZoomableImage(parent) {}

ShowMatWidget::~ShowMatWidget() = default;
