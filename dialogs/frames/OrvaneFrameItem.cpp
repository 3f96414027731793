#include "dialogs/frames/OrvaneFrameItem.h"

#include "framework/config/Config.h"
#include "framework/util/Paths.h"
#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneFrame.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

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
    const QString path = QString::fromLocal8Bit(frame->_imagePath.c_str());
    setStatusTip(path);
    setToolTip(statusTip());
    setText(QString::fromLocal8Bit(Tarnel::getFileName(frame->_imagePath).c_str()));

    const Tarnel::GImage thumbnail = frame->image(1, 0);
    if (thumbnail.empty()) {
        setIcon(defaultIcon());
        return;
    }
    const QImage picture = sharedPicture(thumbnail);
    if (!picture.isNull())
        setIcon(QIcon(QPixmap::fromImage(picture)));
}

OrvaneFrameItem::~OrvaneFrameItem() = default;
