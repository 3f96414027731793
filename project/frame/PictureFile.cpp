/*
 * Decodes image files from outside, holding back the pixels until the size in the header has
 * passed the pixel limit. readPictureFile() tries the JPEG path first: readJpegFile() opens the
 * file, and decodeJpeg() checks, reduces and decodes it. Content that does not begin as a JPEG is
 * opened afresh, matched by its signature to an accepted format and read through the toolkit by
 * readChecked(). Both paths ask pictureSizeAllowed() and can shrink a picture by the caller's
 * DecodeSize.
 */
#include "project/frame/PictureFile.h"

#include "framework/config/Config.h"
#include "framework/image/PictureSignature.h"
#include "framework/util/InputFile.h"
#include "project/frame/DecodeRun.h"
#include "project/frame/JpegPicture.h"
#include "project/frame/OrvaneLog.h"
#include "project/frame/TiffReduced.h"

#include <QImageReader>
#include <QCoreApplication>

#include <algorithm>

#include <unistd.h>

namespace {

// The translators' context of this file's texts.
class PictureFile {
    Q_DECLARE_TR_FUNCTIONS(PictureFile)
};

constexpr int kDefaultMaxPixels = 250000000;

QImage readChecked(QImageReader& reader, const std::string& what, DecodeSize decodeSize, const PixelLimit& limit,
                   QSize* statedSize = nullptr)
{
    const QSize stated = reader.size();
    if (statedSize)
        *statedSize = stated;
    if (!stated.isValid() || !pictureSizeAllowed(stated, what, limit))
        return QImage();
    if (decodeSize) {
        const QSize reduced = decodeSize(stated);
        // Only a TIFF that is to change size takes the piecewise reader. A null picture from it is
        // the final answer; no value at all sends the file on to the toolkit's own scaling.
        if (reduced != stated && reader.format() == "tiff") {
            if (std::optional<QImage> picture = readTiffReduced(*reader.device(), reduced))
                return *picture;
            // The attempt may have moved the device, which the reader goes on to read.
            reader.device()->seek(0);
        }
        reader.setScaledSize(reduced);
    }
    return reader.read();
}

// The largest reduction libjpeg makes almost for free (1/8, 1/4, 1/2) that
// leaves the picture at least as large as wanted.
int jpegReduction(const QSize& stated, const QSize& wanted)
{
    // Tried from the strongest down, with sides rounded up. For 4000 x 3000 with 640 x 480 wanted,
    // 8 gives 500 x 375, too small, and 4 gives 1000 x 750, so 4 is returned.
    for (int factor : {8, 4, 2})
        if ((stated.width() + factor - 1) / factor >= wanted.width() &&
            (stated.height() + factor - 1) / factor >= wanted.height())
            return factor;
    return 1;
}

// A picture over the image's pixels that keeps the image alive.
QImage pictureHolding(const Tarnel::GImage& image)
{
    if (image.empty())
        return QImage();
    auto* held = new Tarnel::GImage(image);
    // The row length is stated because QImage otherwise takes rows as padded to four bytes: a grey
    // row of 101 pixels is 101 bytes here, not 104. The last QImage sharing these pixels deletes
    // the held copy.
    return QImage(
        held->data, held->cols, held->rows, qsizetype(held->cols) * held->elemSize(),
        held->type == 0 ? QImage::Format_Grayscale8 : QImage::Format_RGB32,
        [](void* kept) { delete static_cast<Tarnel::GImage*>(kept); }, held);
}

}  // namespace

const PictureFormats& photoFormats()
{
    static const PictureFormats formats = {"jpeg", "png", "tiff"};
    return formats;
}

QByteArray signatureFormat(QIODevice& device)
{
    return signatureFormat(device.peek(8));
}

QByteArray signatureFormat(const QByteArray& head)
{
    // The length is passed along since a signature may hold zero bytes, as TIFF's does.
    return QByteArray(Tarnel::pictureSignature(std::string_view(head.constData(), size_t(head.size()))));
}

bool setAcceptedFormat(QImageReader& reader, QIODevice& device, const PictureFormats& accepted)
{
    const QByteArray format = signatureFormat(device);
    if (format.isEmpty() || std::find(accepted.begin(), accepted.end(), format) == accepted.end())
        return false;
    reader.setDevice(&device);
    reader.setFormat(format);
    // Otherwise a plug-in that turns the content down hands it on to
    // whichever plug-in claims it.
    reader.setAutoDetectImageFormat(false);
    return true;
}

std::int64_t maxPicturePixels()
{
    return Tarnel::Config::Instance().GetInt("Dataset.MaxPixels", kDefaultMaxPixels);
}

PixelLimit photoPixelLimit()
{
    return {maxPicturePixels(), "Dataset.MaxPixels"};
}

std::string pictureSizeBreach(const QSize& size, const PixelLimit& limit)
{
    // Widened before multiplying: 50000 x 50000 is 2500000000, past a 32-bit int. A picture of
    // exactly the limit passes.
    if (std::int64_t(size.width()) * size.height() <= limit.pixels)
        return std::string();
    return PictureFile::tr("states %1 x %2 pixels, more than %3 (%4)")
        .arg(size.width())
        .arg(size.height())
        .arg(QString::fromStdString(limit.name))
        .arg(limit.pixels)
        .toLocal8Bit()
        .toStdString();
}

bool pictureSizeAllowed(const QSize& size, const std::string& what, const PixelLimit& limit)
{
    const std::string breach = pictureSizeBreach(size, limit);
    if (breach.empty())
        return true;
    // Both texts go in by one arg() call, so a path that holds something like %2 is not taken for
    // a placeholder.
    orvaneLog().stream << PictureFile::tr("Picture not decoded: %1 %2")
                              .arg(QString::fromLocal8Bit(what.c_str()), QString::fromLocal8Bit(breach.c_str()))
                              .toLocal8Bit()
                              .constData();
    return false;
}

bool openPictureFile(QFile& file, const std::string& path)
{
    Tarnel::InputFile input(path);
    if (!input.isOpen())
        return false;
    // From here the descriptor is this function's to close, until a successful open() hands it to
    // the file.
    const int fd = input.release();
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

Tarnel::GImage decodeJpeg(JpegPicture& jpeg, const std::string& what, const PixelLimit& limit, DecodeSize decodeSize,
                          QSize* statedSize)
{
    const QSize stated(jpeg.width(), jpeg.height());
    if (statedSize)
        *statedSize = stated;
    if (!pictureSizeAllowed(stated, what, limit))
        return Tarnel::GImage();
    Tarnel::GImage picture = jpeg.decode(decodeSize ? jpegReduction(stated, decodeSize(stated)) : 1);
    // A refusal is only told here; whatever decode() gave is returned either way.
    const QString reason = jpeg.refusalReason();
    if (!reason.isEmpty())
        DecodeRun::tellRefusal(
            JpegPicture::tr("Picture not decoded: %1 %2").arg(QString::fromLocal8Bit(what.c_str()), reason));
    return picture;
}

std::optional<Tarnel::GImage> readJpegFile(const std::string& path, DecodeSize decodeSize, const PixelLimit& limit,
                                           QSize* stated)
{
    JpegPicture jpeg;
    if (jpeg.openFile(path))
        return decodeJpeg(jpeg, path, limit, decodeSize, stated);
    if (stated)
        *stated = QSize();
    // A JPEG whose header could not be read is not read again by the
    // toolkit, which would look for it as far as the file goes.
    if (jpeg.startsAsJpeg())
        return Tarnel::GImage();
    return std::nullopt;
}

QImage readPictureFile(const std::string& path, DecodeSize decodeSize, const PixelLimit& limit, QSize* stated)
{
    // Kept locally because the scaling below needs the stated size even when the caller did not
    // ask for it.
    QSize jpegSize;
    // An empty image counts as an answer here: it becomes a null picture, and the toolkit is not
    // tried.
    if (std::optional<Tarnel::GImage> jpeg = readJpegFile(path, decodeSize, limit, &jpegSize)) {
        if (stated)
            *stated = jpegSize;
        const QImage picture = pictureHolding(*jpeg);
        if (!decodeSize || picture.isNull())
            return picture;
        // The toolkit's reader gives the size asked for exactly.
        const QSize wanted = decodeSize(jpegSize);
        // The JPEG reader shrinks only by whole steps, so 1000 x 750 decoded for a wanted 640 x
        // 480 is scaled the rest of the way.
        return picture.size() == wanted ? picture
                                        : picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Declared before the reader, which only points at it, so that it outlives the reader.
    QFile file;
    QImageReader reader;
    if (!openPictureFile(file, path) || !setAcceptedFormat(reader, file, photoFormats()))
        return QImage();
    return readChecked(reader, path, decodeSize, limit, stated);
}
