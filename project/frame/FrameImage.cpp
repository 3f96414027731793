#include "project/frame/FrameImage.h"

#include "project/frame/JpegPicture.h"
#include "project/frame/OrvaneLog.h"
#include "project/frame/PictureFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QCoreApplication>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// The translators' context of this file's texts.
class FrameImage {
    Q_DECLARE_TR_FUNCTIONS(FrameImage)
};

constexpr int thumbnailWidth = 128;
// Kept thumbnails are shown at 80 x 60; at this quality they look as the
// pixels do.
constexpr int thumbnailQuality = 90;
// The program saves thumbnails 128 pixels wide and as tall as the photo's
// shape makes them: a saved one of more than this many pixels a side (as
// their product) is none the program wrote.
constexpr int kMaxSavedThumbnailSide = 512;

PixelLimit savedThumbnailLimit()
{
    return {std::int64_t(kMaxSavedThumbnailSide) * kMaxSavedThumbnailSide, "a thumbnail"};
}

Tarnel::GImage copyRows(const QImage& picture, int type)
{
    Tarnel::GImage image(picture.width(), picture.height(), type);
    if (image.empty())
        return image;
    const size_t rowBytes = static_cast<size_t>(picture.width()) * image.elemSize();
    for (int row = 0; row < picture.height(); ++row)
        std::memcpy(image.data + row * rowBytes, picture.constScanLine(row), rowBytes);
    return image;
}

// The largest power-of-two reduction (up to 1/8, what JPEG decoders do
// almost for free) that still leaves at least the thumbnail's width, so the
// final nearest-pixel scaling never enlarges.
QSize reducedDecodeSize(const QSize& full)
{
    for (int factor : {8, 4, 2}) {
        const int width = (full.width() + factor - 1) / factor;
        if (width >= thumbnailWidth)
            return QSize(width, (full.height() + factor - 1) / factor);
    }
    return full;
}

// The thumbnail of a picture decoded reduced; nearest pixel, as one is made for every photo and shown at 80 x 60.
Tarnel::GImage thumbnailOf(const QImage& picture)
{
    if (picture.isNull())
        return Tarnel::GImage();
    const QImage scaled = picture.scaledToWidth(thumbnailWidth, Qt::FastTransformation);
    return copyRows(scaled.convertToFormat(QImage::Format_RGB32), 24);
}

}  // namespace

Tarnel::GImage gimageFromQImage(const QImage& picture)
{
    if (picture.isNull())
        return Tarnel::GImage();
    switch (picture.format()) {
    case QImage::Format_Grayscale8:
        return copyRows(picture, 0);
    case QImage::Format_RGB888:
        return copyRows(picture, 16);
    case QImage::Format_RGB32:
        return copyRows(picture, 24);
    default:
        return copyRows(picture.convertToFormat(QImage::Format_RGB32), 24);
    }
}

QImage qimageViewOf(const Tarnel::GImage& image)
{
    switch (image.type) {
    case 16:
        return QImage(image.data, image.cols, image.rows, image.cols * 3, QImage::Format_RGB888);
    case 24:
        return QImage(image.data, image.cols, image.rows, image.cols * 4, QImage::Format_RGB32);
    case 0:
        return QImage(image.data, image.cols, image.rows, image.cols, QImage::Format_Grayscale8);
    default:
        return QImage();
    }
}

Tarnel::GImage readPicture(const std::string& path)
{
    if (std::optional<Tarnel::GImage> jpeg = readJpegFile(path))
        return *jpeg;
    return gimageFromQImage(readPictureFile(path));
}

Tarnel::GImage readThumbnail(const std::string& path)
{
    return thumbnailOf(readPictureFile(path, reducedDecodeSize));
}

Tarnel::GImage readSavedThumbnail(const std::string& path, bool& tooLarge)
{
    QSize stated;
    const PixelLimit limit = savedThumbnailLimit();
    const QImage picture = readPictureFile(path, reducedDecodeSize, limit, &stated);
    tooLarge = stated.isValid() && !pictureSizeBreach(stated, limit).empty();
    return thumbnailOf(picture);
}

Tarnel::GImage thumbnailOrReport(const std::string& path, Tarnel::GImage thumbnail)
{
    if (thumbnail.empty())
        reportUnreadImage(path);
    return thumbnail;
}

void reportUnreadImage(const std::string& path)
{
    orvaneLog().stream
        << FrameImage::tr("Failed to read image: %1").arg(QString::fromLocal8Bit(path.c_str())).toLocal8Bit().constData();
}

Tarnel::GImage makeThumbnail(const std::string& path)
{
    return thumbnailOrReport(path, readThumbnail(path));
}

std::string encodeJpeg(const QImage& picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(picture))
        return std::string();
    return bytes.toStdString();
}

std::string encodeThumbnail(const Tarnel::GImage& thumbnail)
{
    const QImage picture = qimageViewOf(thumbnail);
    return picture.isNull() ? std::string() : encodeJpeg(picture, thumbnailQuality);
}

Tarnel::GImage thumbnailFromBytes(const std::string& encoded)
{
    JpegPicture jpeg;
    if (!jpeg.openData(encoded.data(), encoded.size()) ||
        std::int64_t(jpeg.width()) * jpeg.height() > savedThumbnailLimit().pixels)
        return Tarnel::GImage();
    const Tarnel::GImage picture = jpeg.decode();
    return picture.type == 24 ? picture : gimageFromQImage(qimageViewOf(picture).convertToFormat(QImage::Format_RGB32));
}
