#include "visualizer/scene3d/MapPointWidget.h"

#include "project/frame/FrameImage.h"
#include "visualizer/widgets/ImageCellWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

constexpr int kCell = 128;
constexpr float kCross = 64;

// Said in a cell in place of the picture.
void showNote(GImageWidget& cell, const QString& text)
{
    auto* note = new QLabel(text, &cell);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(&cell);
    layout->addWidget(note);
}

// Why the frame gives no picture: a frame without a file had its picture
// only while the engine kept it (it keeps those of its newest frames), a
// photo's file could not be read.
QString missingPictureNote(Tarnel::MapFrame& frame)
{
    std::string path;
    frame.call("GetImagePath", &path);
    return path.empty() ? MapPointWidget::tr("Picture no longer kept") : MapPointWidget::tr("Photo not readable");
}

// The cell of one observation; false when the frame gives no picture (the
// cell says why) or no observation pixel (the cell stays empty).
bool fillCell(GImageWidget& cell, Tarnel::MapFrame& frame, int featureIndex, const Point3d& position)
{
    QImage picture = framePicture(frame);
    if (picture.isNull()) {
        showNote(cell, missingPictureNote(frame));
        return false;
    }
    Point2d observed;
    if (!frame.featurePixel(featureIndex, observed))
        return false;
    const Tarnel::SIM3 pose = frame.pose();
    const Tarnel::SO3 inverse{-pose.rotation.x, -pose.rotation.y, -pose.rotation.z, pose.rotation.w};
    const Point2d reprojected = frame.camera(0).project(inverse * (position - pose.translation));

    const Point2_<float> o(float(observed.x), float(observed.y));
    MapPointWidget::drawThickLine(picture, o, {float(reprojected.x), float(reprojected.y)}, 0xFFFF0000);
    MapPointWidget::drawThickLine(picture, {o.x - kCross, o.y - kCross}, {o.x + kCross, o.y + kCross}, 0xFF00FF00);
    MapPointWidget::drawThickLine(picture, {o.x - kCross, o.y + kCross}, {o.x + kCross, o.y - kCross}, 0xFF00FF00);

    cell.pixmap = QPixmap::fromImage(picture);
    cell.mouseDoubleClickEvent(nullptr);
    cell.update();
    cell.viewRect = QRectF(kCell / 2 - observed.x, kCell / 2 - observed.y, picture.width(), picture.height());
    return true;
}

}  // namespace

QImage framePicture(Tarnel::MapFrame& frame)
{
    Tarnel::GImage image = frame.image(0, 0);
    if (image.empty() || image.cols <= 0 || image.rows <= 0) {
        std::string path;
        frame.call("GetImagePath", &path);
        if (path.empty())
            return QImage();
        image = readPicture(path);
        if (image.empty())
            return QImage();
    }
    // A copy of its own in colour: the marks must not reach the frame's
    // pixels, the picture outlives the image, and marks keep their colours
    // on grey pictures too. (Converting to the format a picture already has
    // copies nothing.)
    const QImage view = qimageViewOf(image);
    return view.format() == QImage::Format_RGB32 ? view.copy() : view.convertToFormat(QImage::Format_RGB32);
}

MapPointWidget::MapPointWidget(const SPtr<Tarnel::Map>& map, const SPtr<Tarnel::MapPoint>& point, QWidget* parent)
    : QWidget(parent)
{
    std::map<std::uint64_t, int> observations;
    if (!map || !point || !point->observations(observations) || observations.empty())
        return;
    const int columns = int(std::ceil(std::sqrt(double(observations.size()))));
    auto* layout = new QGridLayout(this);
    const Point3d position = point->position();
    int k = 0;
    for (const auto& [frameId, featureIndex] : observations) {
        const SPtr<Tarnel::MapFrame> frame = map->frame(frameId);
        if (!frame)
            continue;
        auto* cell = new GImageWidget(this);
        cell->setMinimumSize(kCell, kCell);
        layout->addWidget(cell, k / columns, k % columns);
        ++k;
        fillCell(*cell, *frame, featureIndex, position);
    }
    show();
}

MapPointWidget::~MapPointWidget() = default;

void MapPointWidget::drawThickLine(QImage& picture, const Point2_<float>& a, const Point2_<float>& b, QRgb colour)
{
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || !std::isfinite(length))
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    // Only the steps that can touch the picture are walked, so a point that
    // projects far outside it costs no more than one across it.
    double first = 0;
    double last = length;
    auto clip = [&](double start, double step, double size) {
        const double low = -2 - start;
        const double high = size + 2 - start;
        if (step == 0) {
            if (low > 0 || high < 0)
                last = -1;
            return;
        }
        const double t0 = (step > 0 ? low : high) / step;
        const double t1 = (step > 0 ? high : low) / step;
        first = std::max(first, t0);
        last = std::min(last, t1);
    };
    clip(a.x, ux, picture.width());
    clip(a.y, uy, picture.height());
    for (double t = std::max(0.0, std::ceil(first)); t < length && t <= last; t += 1) {
        for (int i = -1; i <= 1; ++i) {
            for (int j = -1; j <= 1; ++j) {
                const int x = int(a.x + ux * t + i);
                const int y = int(a.y + uy * t + j);
                if (picture.valid(x, y))
                    picture.setPixel(x, y, colour);
            }
        }
    }
}
