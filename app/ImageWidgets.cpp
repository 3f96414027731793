#include "app/ImageWidgets.h"

namespace {

template <class View>
void setViewSizes(View& view)
{
    view.setBaseSize(100, 100);
    view.setMinimumHeight(128);
}

}  // namespace

namespace Tarnel {

QImageWidget::QImageWidget(QWidget* parent) : ZoomableImage(parent)
{
    setViewSizes(*this);
}

QImageWidget::~QImageWidget() = default;

GImageWidget::GImageWidget(QWidget* parent) : QImageWidget(parent) {}

GImageWidget::~GImageWidget() = default;

}  // namespace Tarnel

ShowMatWidget::ShowMatWidget(QWidget* parent) : ZoomableImage(parent) {}

ShowMatWidget::~ShowMatWidget() = default;

QImageWidget::QImageWidget(QWidget* parent) : ZoomableImage(parent)
{
    setViewSizes(*this);
}

QImageWidget::~QImageWidget() = default;

GImageWidget::GImageWidget(QWidget* parent) : QImageWidget(parent) {}

GImageWidget::~GImageWidget() = default;
