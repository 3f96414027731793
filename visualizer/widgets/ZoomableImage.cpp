/*
 * Computes where a picture is drawn; ZoomableImage holds the rectangle and fits it again when
 * zoomedRect returns false.
 */
#include "visualizer/widgets/ZoomableImage.h"

#include <algorithm>
#include <cmath>

// Single precision on purpose: the view's numbers are those of the float
// arithmetic the views have always used.
QRectF fittedRect(const QSizeF& widget, const QSizeF& picture)
{
    const float W = float(widget.width()), H = float(widget.height());
    const float w = float(picture.width()), h = float(picture.height());
    // For a 100 x 100 picture in a 200 x 100 widget, 2 > 1, so height limits and x becomes 50.
    if (W / H > w / h) {
        const float width = w * H / h;
        return QRectF((W - width) * 0.5f, 0, width, H);
    }
    const float height = h * W / w;
    return QRectF(0, (H - height) * 0.5f, W, height);
}

bool zoomedRect(QRectF& rect, const QSizeF& widget, double delta, const QPointF& cursor)
{
    const float before = float(std::max(rect.height() / widget.height(), rect.width() / widget.width()));
    const float s = std::exp(float(delta) * 0.001f);
    rect.setWidth(rect.width() * s);
    rect.setHeight(rect.height() * s);
    // Scaling the cursor's distance to the edge by s keeps the picture point under it in place.
    rect.moveLeft(cursor.x() - s * (cursor.x() - rect.x()));
    rect.moveTop(cursor.y() - s * (cursor.y() - rect.y()));
    return s * before >= 1.0f;
}
