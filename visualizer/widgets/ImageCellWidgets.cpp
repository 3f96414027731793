/*
 * Builds two picture widgets of one standard size: GImageWidget derives from QImageWidget, whose
 * constructor sets the sizes through a helper.
 */
#include "visualizer/widgets/ImageCellWidgets.h"

void setImageViewSizes(QWidget& view)
{
    view.setBaseSize(100, 100);
    view.setMinimumHeight(128);
}

QImageWidget::QImageWidget(QWidget* parent) : ZoomableImage(parent)
{
    setImageViewSizes(*this);
}

QImageWidget::~QImageWidget() = default;

GImageWidget::GImageWidget(QWidget* parent) : QImageWidget(parent) {}

GImageWidget::~GImageWidget() = default;
