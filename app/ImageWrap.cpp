#include "app/ImageWrap.h"

QImage wrapGImage(const Tarnel::GImage& image, QImage::Format format)
{
    if (image.empty() || format == QImage::Format_Invalid || image.cols <= 0 || image.rows <= 0)
        return QImage();
    return QImage(image.data, image.cols, image.rows, image.cols * image.elemSize(), format);
}

QImage::Format displayFormat(int typeCode)
{
    switch (typeCode) {
    case 16:
        return QImage::Format_RGB888;
    case 24:
        return QImage::Format_RGB32;
    case 0:
        // An indexed image without a colour table draws black; a grey
        // picture is what type 0 holds.
        return QImage::Format_Grayscale8;
    default:
        return QImage::Format_Invalid;
    }
}

QImage wrapForDisplay(const Tarnel::GImage& image)
{
    return wrapGImage(image, displayFormat(image.type));
}
