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
    // A copy, so the icon does not hang on the frame's buffer.
    const QImage picture = qimageViewOf(thumbnail).copy();
    if (!picture.isNull())
        setIcon(QIcon(QPixmap::fromImage(picture)));
}

OrvaneFrameItem::~OrvaneFrameItem() = default;
