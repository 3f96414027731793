#include "sdk/KeptPictures.h"

#include "project/frame/FrameImage.h"
#include "sdk/EngineFrame.h"

#include <QImage>

namespace orvanesdk {

Tarnel::GImage keptCopyOf(const Tarnel::GImage& picture)
{
    const QImage view = qimageViewOf(picture);
    if (view.isNull() || view.width() <= 0 || view.height() <= 0)
        return Tarnel::GImage();
    const QImage::Format format = view.format() == QImage::Format_Grayscale8 ? view.format() : QImage::Format_RGB888;
    QImage small = view;
    if (view.width() > kKeptLongSide || view.height() > kKeptLongSide)
        small = view.scaled(kKeptLongSide, kKeptLongSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The conversion may leave the pixels where they are, in the frame's
    // buffer; gimageFromQImage copies them into one of the copy's own.
    return gimageFromQImage(small.convertToFormat(format));
}

void KeptPictures::keep(const SPtr<EngineFrame>& frame, const Tarnel::GImage& picture)
{
    frame->keepPicture(picture);
    frames_.push_back(frame);
    while (frames_.size() > kKeptFrames) {
        frames_.front()->keepPicture(Tarnel::GImage());
        frames_.pop_front();
    }
}

}  // namespace orvanesdk
