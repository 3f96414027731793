#include "visualizer/map2d/SLAMFrameItem.h"

#include "framework/config/Config.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "project/frame/PictureFile.h"

#include <QDesktopServices>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

constexpr int kIconHalf = 4;
constexpr int kThumbnailWidth = 128;

}  // namespace

void drawImageInRect(QPainter* painter, int left, int top, int right, int bottom, const QImage& image)
{
    painter->drawImage(QRect(left, top, right - left + 1, bottom - top + 1), image, image.rect());
}

SLAMFrameItem::SLAMFrameItem(mapcontrol::MapGraphicItem* map, const SPtr<Tarnel::MapFrame>& frame,
                             const QImage& icon)
    : QGraphicsItem(map), map_(map), icon_(icon)
{
    setFlags(ItemIsSelectable | ItemIsFocusable);
    std::string path;
    if (frame)
        frame->call("GetImagePath", &path);
    // A frame without a picture file holds the picture it came with (a live
    // frame): the marker keeps only its place, so that the markers of a
    // long flight do not hold every picture the drone sent.
    if (!path.empty()) {
        frame_ = frame;
        setToolTip(QString::fromLocal8Bit(path.c_str()));
    }
    Point3d lonLatAlt;
    if (frame && frame->lonLatAlt(lonLatAlt, 0)) {
        longitude_ = lonLatAlt.x;
        latitude_ = lonLatAlt.y;
        hasPosition_ = true;
    }
    refreshPos();
}

SLAMFrameItem::~SLAMFrameItem() = default;

void SLAMFrameItem::setIcon(const QImage& icon)
{
    if (icon.cacheKey() == icon_.cacheKey())
        return;
    icon_ = icon;
    update();
}

std::string SLAMFrameItem::imagePath() const
{
    std::string path;
    if (frame_)
        frame_->call("GetImagePath", &path);
    return path;
}

void SLAMFrameItem::refreshPos()
{
    setVisible(hasPosition_);
    if (!hasPosition_)
        return;
    const core::Point local = map_->LatLngToLocal(internals::PointLatLng(latitude_, longitude_));
    setPos(local.X, local.Y);
}

QRectF SLAMFrameItem::boundingRect() const
{
    const QRectF iconBox(-kIconHalf, -kIconHalf, 2 * kIconHalf, 2 * kIconHalf);
    if (thumbnail_.isNull())
        return iconBox;
    const int w = thumbnail_.width();
    const int h = thumbnail_.height();
    // The icon below the point stays inside, so it is repainted with the
    // thumbnail.
    return iconBox.united(QRectF(-(w / 2), -h, w, h));
}

void SLAMFrameItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    if (Tarnel::Config::Instance().GetInt("MainWindow.FrameStatus", 0) == 0)
        return;
    if (!icon_.isNull())
        drawImageInRect(painter, -kIconHalf, -kIconHalf, kIconHalf - 1, kIconHalf - 1, icon_);
    if (!thumbnail_.isNull()) {
        const int w = thumbnail_.width();
        const int h = thumbnail_.height();
        drawImageInRect(painter, -(w / 2), -h, -(w / 2) + w - 1, -1, thumbnail_);
    }
}

QSize SLAMFrameItem::thumbnailSize(const QSize& picture)
{
    if (picture.width() <= 0)
        return QSize();
    const long long height = static_cast<long long>(picture.height()) * kThumbnailWidth / picture.width();
    return QSize(kThumbnailWidth, static_cast<int>(std::max(1LL, height)));
}

void SLAMFrameItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    const std::string path = imagePath();
    if (!path.empty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
}

void SLAMFrameItem::focusInEvent(QFocusEvent* /*event*/)
{
    const std::string path = imagePath();
    if (path.empty())
        return;
    // Decoded straight at the thumbnail's size: a survey photograph has tens
    // of megapixels.
    QImage picture = readPictureFile(path, &SLAMFrameItem::thumbnailSize);
    if (picture.isNull())
        return;
    if (picture.size() != thumbnailSize(picture.size()))
        picture = picture.scaled(thumbnailSize(picture.size()), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    prepareGeometryChange();
    thumbnail_ = picture;
    update();
}

void SLAMFrameItem::focusOutEvent(QFocusEvent* /*event*/)
{
    if (thumbnail_.isNull())
        return;
    prepareGeometryChange();
    thumbnail_ = QImage();
    update();
}
