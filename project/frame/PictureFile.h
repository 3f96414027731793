#pragma once
// Pictures from outside (image files, stream payloads) are decoded only after
// the size their header states passes "Dataset.MaxPixels" of the process-wide
// store (250 megapixels unless set, more than any survey camera takes): a
// file of a megabyte can state a picture of gigabytes.

#include "framework/image/GImage.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class JpegPicture;
class QImageReader;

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
// than" the limit), in the user's language; empty when it may.
std::string pictureSizeBreach(const QSize& size, const PixelLimit& limit);

// True when a picture of that size may be decoded; otherwise logs why,
// naming the picture by `what`.
bool pictureSizeAllowed(const QSize& size, const std::string& what, const PixelLimit& limit = photoPixelLimit());

// Chooses the size to decode at from the stated size.
using DecodeSize = QSize (*)(const QSize& stated);

// Readers of pictures from outside name the formats they accept, by Qt's
// format names. No other image plug-in ever sees such a file: the SVG one,
// asked merely for a size, opens the files its content names.
using PictureFormats = std::vector<QByteArray>;
// "jpeg", "png" and "tiff".
const PictureFormats& photoFormats();

// The format the content's signature names ("jpeg", "png" or "tiff"), by
// its first bytes (eight are enough); empty for any other content.
QByteArray signatureFormat(const QByteArray& head);
// The same by the first bytes of the device, which are not consumed.
QByteArray signatureFormat(QIODevice& device);

// Sets the reader on the device in the format its content's signature
// names, and on that format's plug-in alone, when `accepted` holds that
// format; otherwise false, with the reader left as it was.
bool setAcceptedFormat(QImageReader& reader, QIODevice& device, const PictureFormats& accepted);

// Opens `file` for reading on the path (local 8-bit encoding) through the
// framework's file guard; false when the path names no regular file that
// can be opened.
bool openPictureFile(QFile& file, const std::string& path);

// The picture of an image file (path in the local 8-bit encoding), opened
// through the framework's file guard. Null when the file cannot be read, is
// no JPEG, PNG or TIFF picture, states no size, states more pixels than
// `limit` allows or is a JPEG the JPEG reader refuses (the last three are
// logged). `stated`, when given, gets the size the file states (invalid
// when it states none). JPEG files go through the program's JPEG reader,
// the others through the toolkit.
QImage readPictureFile(const std::string& path, DecodeSize decodeSize = nullptr,
                       const PixelLimit& limit = photoPixelLimit(), QSize* stated = nullptr);

// The same for a JPEG file alone, as the JPEG reader gives it (type 24 for
// colour, 0 for grey); nothing when the file does not begin as a JPEG, an
// empty image when it does and cannot be read.
std::optional<Tarnel::GImage> readJpegFile(const std::string& path, DecodeSize decodeSize = nullptr,
                                           const PixelLimit& limit = photoPixelLimit(), QSize* stated = nullptr);

// The JPEG whose header `jpeg` has read, decoded when its stated size is
// within `limit` (which is logged otherwise), at the size `decodeSize`
// chooses or the nearest larger one libjpeg can reduce to. A picture the
// reader refuses for what it holds is told with its reason, naming it by
// `what`, once per run of decodes (DecodeRun).
Tarnel::GImage decodeJpeg(JpegPicture& jpeg, const std::string& what, const PixelLimit& limit,
                          DecodeSize decodeSize = nullptr, QSize* stated = nullptr);
