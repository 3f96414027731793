/*
 * Only passes the parent on; the view's behaviour comes from ZoomableImage.
 */
#include "app/ImageWidgets.h"

ShowMatWidget::ShowMatWidget(QWidget* parent) : ZoomableImage(parent) {}

ShowMatWidget::~ShowMatWidget() = default;
