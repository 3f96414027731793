#pragma once
// The picture view that zooms with the wheel about the cursor, pans by
// dragging and fits the picture into the widget on a double click. Its state
// is public: the frame panel and the map point view set image, pixmap,
// viewRect and imageChanged directly and then ask for a repaint.
//
// A picture arrives by one of three roads: pixmap set and fitted by the giver;
// image set and imageChanged raised (the next paint makes the pixmap and
// fits); or imageChanged raised with no image and a file in imagePath (the
// next paint loads it).

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWheelEvent>
#include <QWidget>

// The rectangle that shows a picture of the given size whole and centred in
// a widget of the given size, filling it in one direction.
QRectF fittedRect(const QSizeF& widget, const QSizeF& picture);
// The rectangle after a zoom by exp(delta x 0.001) about the cursor; false
// when the picture would end up smaller than the widget in both directions
// (the caller fits instead).
bool zoomedRect(QRectF& rect, const QSizeF& widget, double delta, const QPointF& cursor);

// What a resize of the widget does to the view: fit the picture again
// (zoom and pan are lost), or keep the rectangle as it is.
enum class OnResize { Refit, KeepView };

template <class Base, OnResize Resize>
class ZoomableImage : public Base {
public:
    using Base::Base;

    bool pressed = false;
    QPoint lastPos;
    QRectF viewRect;
    QString imagePath;
    bool imageChanged = false;
    QImage image;
    QPixmap pixmap;

    void mousePressEvent(QMouseEvent* event) override
    {
        pressed = true;
        lastPos = event->pos();
    }

    void mouseReleaseEvent(QMouseEvent* /*event*/) override { pressed = false; }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!pressed)
            return;
        viewRect.translate(event->pos() - lastPos);
        this->update();
        lastPos = event->pos();
    }

    // Fits the picture; the event is not read, so callers pass none.
    void mouseDoubleClickEvent(QMouseEvent* /*event*/) override
    {
        if (!pixmap.isNull())
            viewRect = fittedRect(QSizeF(this->size()), QSizeF(pixmap.size()));
        this->update();
    }

    void wheelEvent(QWheelEvent* event) override
    {
        if (!zoomedRect(viewRect, QSizeF(this->size()), event->angleDelta().y(), event->position()))
            mouseDoubleClickEvent(nullptr);
        this->update();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Escape)
            return;
        this->setWindowFlags(Qt::SubWindow);
        this->showNormal();
        if (QWidget* parent = this->parentWidget()) {
            parent->show();
            parent->move(0, 0);
        }
    }

    void resizeEvent(QResizeEvent* /*event*/) override
    {
        if (Resize == OnResize::Refit)
            mouseDoubleClickEvent(nullptr);
    }

    void paintEvent(QPaintEvent* /*event*/) override
    {
        if (imageChanged) {
            if (!image.isNull()) {
                pixmap = QPixmap::fromImage(image);
                mouseDoubleClickEvent(nullptr);
                image = QImage();
            } else {
                const QImage loaded(imagePath);
                if (!loaded.isNull()) {
                    pixmap = QPixmap::fromImage(loaded);
                    mouseDoubleClickEvent(nullptr);
                    this->update();
                }
            }
            imageChanged = false;
        }
        if (pixmap.isNull())
            return;
        QPainter painter(this);
        painter.drawPixmap(viewRect, pixmap, QRectF(0, 0, pixmap.width(), pixmap.height()));
    }
};
