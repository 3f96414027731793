#pragma once
// The window a picked map point opens: one picture cell per frame that
// observes the point, in a grid of ceil(sqrt(n)) columns, each showing the
// frame's photograph at its own scale with the observation at the centre of
// the cell, a green cross on the observation and a red line from it to
// where the point projects into the frame. A cell whose frame gives no
// picture says why: a live frame's picture is kept by the engine for its
// newest frames only, a photo's file may not be readable.

#include "framework/core/Map.h"
#include "framework/geometry/Point.h"

#include <QImage>
#include <QWidget>

class MapPointWidget : public QWidget {
    Q_OBJECT
public:
    // Shows itself when the point has observations; without a parent it is
    // a window of its own. Closing it only hides it.
    MapPointWidget(const SPtr<Tarnel::Map>& map, const SPtr<Tarnel::MapPoint>& point, QWidget* parent = nullptr);
    ~MapPointWidget() override;

    // Sets the 3 x 3 pixels around every whole step of the line from a to b
    // (not b itself); pixels outside the picture are left alone.
    static void drawThickLine(QImage& picture, const Point2_<float>& a, const Point2_<float>& b, QRgb colour);
};

// The frame's photograph as a 32-bit picture the marks can be drawn into:
// its own pixels when it has them, else the file at its image path; a null
// picture when it has neither. Pictures are read within the configured
// pixel limit.
QImage framePicture(Tarnel::MapFrame& frame);
