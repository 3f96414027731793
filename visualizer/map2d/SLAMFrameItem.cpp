#include "visualizer/map2d/SLAMFrameItem.h"

#include "framework/config/Config.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "project/frame/PictureFile.h"
#include "visualizer/map2d/MarkerIconLayer.h"

#include <QDesktopServices>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QUrl>

#include <array>
#include <string>
#include <utility>

namespace {

constexpr int kIconHalf = 4;
constexpr int kThumbnailWidth = 128;

// The icon scaled to the marker's box once, in the format the painter blends
// from directly: a paint of thousands of markers then copies a few pixels
// for each instead of scaling and converting the whole icon every time.
QImage glyphOf(const QImage& icon)
{
    if (icon.isNull())
        return icon;
    // The markers of a survey share the three status icons.
    static std::array<std::pair<qint64, QImage>, 4> made;
    static std::size_t next = 0;
    for (const auto& [key, glyph] : made)
        if (key == icon.cacheKey() && !glyph.isNull())
            return glyph;
    QImage glyph = icon.scaled(2 * kIconHalf, 2 * kIconHalf, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    made[next] = {icon.cacheKey(), glyph};
    next = (next + 1) % made.size();
    return glyph;
}

}  // namespace

void drawImageInRect(QPainter* painter, int left, int top, int right, int bottom, const QImage& image)
{
    painter->drawImage(QRect(left, top, right - left + 1, bottom - top + 1), image, image.rect());
}

SLAMFrameItem::SLAMFrameItem(mapcontrol::MapGraphicItem* map, const SPtr<Tarnel::MapFrame>& frame,
                             const QImage& icon, MarkerIconLayer* icons)
    : QGraphicsItem(map), map_(map), icons_(icons)
{
    setFlags(ItemIsSelectable | ItemIsFocusable | ItemHasNoContents);
    // Shown once refreshPos() has placed it.
    setVisible(false);
    setFrame(frame, icon);
}

SLAMFrameItem::~SLAMFrameItem()
{
    if (isVisible())
        icons_->iconsMoved();
}

void SLAMFrameItem::setFrame(const SPtr<Tarnel::MapFrame>& frame, const QImage& icon)
{
    if (hasFocus())
        clearFocus();
    setSelected(false);
    setThumbnail(QImage());
    std::string path;
    if (frame)
        frame->call("GetImagePath", &path);
    // A frame without a picture file holds the picture it came with (a live
    // frame): the marker keeps only its place, so that the markers of a
    // long flight do not hold every picture the drone sent.
    frame_ = path.empty() ? nullptr : frame;
    if (!path.empty() || !toolTip().isEmpty())
        setToolTip(QString::fromLocal8Bit(path.c_str()));
    Point3d lonLatAlt;
    hasPosition_ = frame && frame->lonLatAlt(lonLatAlt, 0);
    longitude_ = hasPosition_ ? lonLatAlt.x : 0;
    latitude_ = hasPosition_ ? lonLatAlt.y : 0;
    setIcon(icon);
}

void SLAMFrameItem::setIcon(const QImage& icon)
{
    if (icon.cacheKey() == icon_.cacheKey())
        return;
    icon_ = icon;
    glyph_ = glyphOf(icon);
    icons_->iconChanged(*this);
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
    const bool shown = isVisible();
    if (!hasPosition_) {
        if (shown)
            icons_->iconsMoved();
        setVisible(false);
        return;
    }
    const core::Point local = map_->LatLngToLocal(internals::PointLatLng(latitude_, longitude_));
    const QPointF place(local.X, local.Y);
    if (shown && place == pos())
        return;
    // An icon drawn elsewhere is gone from there only when all are drawn
    // anew.
    if (shown)
        icons_->iconsMoved();
    setPos(place);
    setVisible(true);
    icons_->iconChanged(*this);
}

QRectF SLAMFrameItem::iconBox() const
{
    return QRectF(pos() - QPointF(kIconHalf, kIconHalf), QSizeF(2 * kIconHalf, 2 * kIconHalf));
}

void SLAMFrameItem::drawIcon(QPainter* painter) const
{
    const QPoint at = pos().toPoint();
    // A map magnified beyond its tiles (or a screen of more pixels than
    // points) scales the box: the icon itself is drawn into it then.
    if (painter->worldTransform().type() <= QTransform::TxTranslate)
        painter->drawImage(at - QPoint(kIconHalf, kIconHalf), glyph_);
    else if (!icon_.isNull())
        drawImageInRect(painter, at.x() - kIconHalf, at.y() - kIconHalf, at.x() + kIconHalf - 1,
                        at.y() + kIconHalf - 1, icon_);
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
    setThumbnail(picture);
}

void SLAMFrameItem::focusOutEvent(QFocusEvent* /*event*/)
{
    setThumbnail(QImage());
}

void SLAMFrameItem::setThumbnail(const QImage& thumbnail)
{
    if (thumbnail.isNull() && thumbnail_.isNull())
        return;
    // An item that draws nothing is not repainted where it drew before.
    const QRectF shown = thumbnail_.isNull() ? QRectF() : sceneBoundingRect();
    prepareGeometryChange();
    thumbnail_ = thumbnail;
    setFlag(ItemHasNoContents, thumbnail_.isNull());
    if (thumbnail_.isNull() && scene())
        scene()->update(shown);
    else
        update();
}
