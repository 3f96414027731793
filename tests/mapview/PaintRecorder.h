#pragma once
// A paint device that records what is drawn on it instead of drawing:
// pixmaps with their target rectangles, filled rectangles with their brush,
// and texts. Tests read what an item painted without guessing from pixels.

#include <QBrush>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QStringList>

#include <memory>

namespace orvane::test {

struct RecordedRect {
    QRectF rect;
    QBrush brush;
};

class PaintRecorder : public QPaintDevice {
public:
    explicit PaintRecorder(QSize size);
    ~PaintRecorder() override;

    QPaintEngine* paintEngine() const override;

    QList<QRectF> pixmapTargets;
    QList<QRectF> imageTargets;
    QList<RecordedRect> rects;
    QStringList texts;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize size_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace orvane::test
