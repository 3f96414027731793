#include "dialogs/frames/OrvaneFrameItem.h"

#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "framework/config/Config.h"
#include "framework/util/Paths.h"
#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneFrame.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <optional>

namespace {

// Made once, from the icon folder as it was then, and kept to the end of
// the process: an icon must not outlive the application object.
const QIcon& defaultIcon()
{
    static const QIcon* icon = new QIcon(
        QString::fromLocal8Bit(Tarnel::Config::Instance().GetString("MainWindow.IconFolder", "").c_str()) +
        "/image.png");
    return *icon;
}

// The thumbnail as a picture over its own buffer, which the picture keeps
// alive: a pixmap of the screen's format takes it without a copy, so a
// survey's thousands of thumbnails are held once, not again by their icons.
QImage sharedPicture(const Tarnel::GImage& thumbnail)
{
    const QImage view = qimageViewOf(thumbnail);
    if (view.isNull())
        return view;
    auto* held = new Tarnel::GImage(thumbnail);
    return QImage(
        held->data, view.width(), view.height(), view.bytesPerLine(), view.format(),
        [](void* image) { delete static_cast<Tarnel::GImage*>(image); }, held);
}

}  // namespace

OrvaneFrameItem::OrvaneFrameItem(const SPtr<OrvaneFrame>& frame_, QListWidget* list)
    : QListWidgetItem(list)
    , frame(frame_)
{
}

OrvaneFrameItem::~OrvaneFrameItem() = default;

QVariant OrvaneFrameItem::data(int role) const
{
    // What was set on the item wins; the rest comes from the frame.
    QVariant set = QListWidgetItem::data(role);
    if (set.isValid())
        return set;
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromLocal8Bit(Tarnel::getFileName(frame->_imagePath).c_str());
    case Qt::ToolTipRole:
    case Qt::StatusTipRole:
        return QString::fromLocal8Bit(frame->_imagePath.c_str());
    case Qt::DecorationRole:
        return icon();
    case Qt::SizeHintRole:
        if (QListWidget* list = listWidget())
            if (list->gridSize().isValid())
                return list->gridSize();
        break;
    default:
        break;
    }
    return set;
}

QVariant OrvaneFrameItem::icon() const
{
    // Taken from the bounded thumbnail cache, never read here: the list
    // reads it on its own thread and paints again. The icon shares the
    // thumbnail's pixels and goes with the paint that asked for it.
    const std::optional<Tarnel::GImage> atHand = frame->thumbnailAtHand();
    if (!atHand) {
        if (auto* list = qobject_cast<OrvaneFrameListWidget*>(listWidget()))
            list->loadThumbnail(frame);
        return defaultIcon();
    }
    const Tarnel::GImage& thumbnail = *atHand;
    if (thumbnail.empty())
        return defaultIcon();
    const QImage picture = sharedPicture(thumbnail);
    if (picture.isNull())
        return QVariant();
    return QIcon(QPixmap::fromImage(picture));
}
