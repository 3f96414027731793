#include "app/PanelPicture.h"

#include "app/ImageWrap.h"

bool wantsChannel8(int bits, const Tarnel::GImage& image)
{
    const bool swapped = ((bits & 2) && image.channels() == 3) || ((bits & 1) && image.channels() == 4);
    return !swapped && (bits & 8);
}

QImage fitWithin(const QImage& picture, const QSize& bound)
{
    if (picture.isNull() || bound.isEmpty())
        return QImage();
    if (picture.width() <= bound.width() && picture.height() <= bound.height())
        return picture.copy();
    const QSize target = picture.size().scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // Averaging every pixel of a photo takes tens of milliseconds; taking
    // every n-th pixel first, down to twice the size wanted, takes next to
    // nothing and leaves the averaging enough pixels for a smooth picture.
    const QSize twice = target * 2;
    if (picture.width() > twice.width() && picture.height() > twice.height())
        return picture.scaled(twice, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage panelPicture(const Tarnel::GImage& image, const Tarnel::GImage& image8, int bits, const QSize& bound)
{
    if ((bits & 2) && image.channels() == 3)
        return fitWithin(wrapGImage(image, QImage::Format_RGB888), bound).rgbSwapped();
    if ((bits & 1) && image.channels() == 4)
        return fitWithin(wrapGImage(image, QImage::Format_ARGB32), bound).rgbSwapped();
    return fitWithin(wrapForDisplay(wantsChannel8(bits, image) ? image8 : image), bound);
}
