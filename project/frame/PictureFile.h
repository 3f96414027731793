#pragma once
// Pictures from outside (image files, stream payloads) are decoded only after
// the size their header states passes "Dataset.MaxPixels" of the process-wide
// store (250 megapixels unless set, more than any survey camera takes): a
// file of a megabyte can state a picture of gigabytes.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

// The pixel bound in force.
std::int64_t maxPicturePixels();

// A bound on the pixels of a picture, and how messages name it.
struct PixelLimit {
    std::int64_t pixels;
    std::string name;
};

// maxPicturePixels(), named "Dataset.MaxPixels".
PixelLimit photoPixelLimit();

// Why a picture of that size may not be decoded ("states W x H pixels, more
// than" the limit); empty when it may.
std::string pictureSizeBreach(const QSize& size, const PixelLimit& limit);

// True when a picture of that size may be decoded; otherwise logs why,
// naming the picture by `what`.
bool pictureSizeAllowed(const QSize& size, const std::string& what, const PixelLimit& limit = photoPixelLimit());

// Chooses the size to decode at from the stated size.
using DecodeSize = QSize (*)(const QSize& stated);

// Opens `file` for reading on the path (local 8-bit encoding) through the
// framework's file guard; false when the path names no regular file that
// can be opened.
bool openPictureFile(QFile& file, const std::string& path);

// The picture of an image file (path in the local 8-bit encoding), opened
// through the framework's file guard. Null when the file cannot be read,
// states no size or states too many pixels (which is logged).
QImage readPictureFile(const std::string& path, DecodeSize decodeSize = nullptr);

// The picture held in `data` in the given format (a stream payload); `what`
// names it in the message when it states more pixels than `limit`.
QImage readPictureData(const QByteArray& data, const char* format, const std::string& what,
                       const PixelLimit& limit);
