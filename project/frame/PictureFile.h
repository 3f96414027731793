#pragma once
// Pictures from outside (image files, stream payloads) are decoded only after
// the size their header states passes "Dataset.MaxPixels" of the process-wide
// store (250 megapixels unless set, more than any survey camera takes): a
// file of a megabyte can state a picture of gigabytes.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

// The pixel bound in force.
std::int64_t maxPicturePixels();

// True when a picture of that size may be decoded; otherwise logs why,
// naming the picture by `what`.
bool pictureSizeAllowed(const QSize& size, const std::string& what);

// Chooses the size to decode at from the stated size.
using DecodeSize = QSize (*)(const QSize& stated);

// The picture of an image file (path in the local 8-bit encoding), opened
// through the framework's file guard. Null when the file cannot be read,
// states no size or states too many pixels (which is logged).
QImage readPictureFile(const std::string& path, DecodeSize decodeSize = nullptr);

// The picture held in `data` in the given format (a stream payload); `what`
// names it in the message when it states too many pixels.
QImage readPictureData(const QByteArray& data, const char* format, const std::string& what);
