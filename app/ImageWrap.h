#pragma once
// Views of a GImage's pixels as a QImage, without copying: the QImage reads
// the GImage's buffer, so whoever shows it keeps the GImage alive meanwhile.

#include "framework/image/GImage.h"

#include <QImage>

// A cols x rows image over the buffer, rows of cols x element size bytes;
// null for an empty image.
QImage wrapGImage(const Tarnel::GImage& image, QImage::Format format);

// The display format of a picture by its type code: three 8-bit channels as
// RGB888, four as RGB32, grey as Grayscale8; Format_Invalid for any other.
QImage::Format displayFormat(int typeCode);

// wrapGImage with the display format; null for another type code.
QImage wrapForDisplay(const Tarnel::GImage& image);
