/*
 * Turns QPainter's calls into lists that a test can compare. QPainter asks the device for its
 * engine and metrics, then reports state changes and draw calls to the engine. The engine keeps
 * the last brush and transform and appends each drawn target, in device coordinates, to the
 * device's lists. The device owns the engine, which refers back to it.
 */
#include "tests/mapview/PaintRecorder.h"

#include <QPainter>
#include <QTextItem>

namespace orvane::test {

class PaintRecorder::Engine : public QPaintEngine {
public:
    // AllFeatures tells QPainter not to emulate transforms or brushes by turning a call into other
    // ones.
    explicit Engine(PaintRecorder& device) : QPaintEngine(AllFeatures), device_(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Only the parts flagged dirty are taken over, and the rest keep their last value.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyBrush)
            brush_ = state.brush();
        if (state.state() & DirtyTransform)
            transform_ = state.transform();
    }

    void drawPixmap(const QRectF& target, const QPixmap&, const QRectF&) override
    {
        // mapRect gives the bounding rectangle, so under a rotation the record is larger than the
        // shape drawn.
        device_.pixmapTargets << transform_.mapRect(target);
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            device_.rects << RecordedRect{transform_.mapRect(rects[i]), brush_};
    }

    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            device_.rects << RecordedRect{transform_.mapRect(QRectF(rects[i])), brush_};
    }

    void drawTextItem(const QPointF&, const QTextItem& item) override { device_.texts << item.text(); }

    void drawImage(const QRectF& target, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        device_.imageTargets << transform_.mapRect(target);
    }

private:
    PaintRecorder& device_;
    QBrush brush_;
    QTransform transform_;
};

PaintRecorder::PaintRecorder(QSize size) : size_(size), engine_(std::make_unique<Engine>(*this)) {}

PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const
{
    return engine_.get();
}

int PaintRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return 0;
    case PdmDevicePixelRatio:
        return 1;
    // Qt reads this metric as a fixed-point number, so the ratio 1 is multiplied by Qt's scale.
    case PdmDevicePixelRatioScaled:
        return 1 * QPaintDevice::devicePixelRatioFScale();
    default:
        return QPaintDevice::metric(metric);
    }
}

}  // namespace orvane::test
