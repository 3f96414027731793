#include "project/frame/PictureFile.h"

#include "framework/config/Config.h"
#include "framework/image/PictureSignature.h"
#include "framework/util/InputFile.h"
#include "project/frame/OrvaneLog.h"
#include "project/frame/TiffReduced.h"

#include <QBuffer>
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
        if (reduced != stated && reader.format() == "tiff") {
            if (std::optional<QImage> picture = readTiffReduced(*reader.device(), reduced))
                return *picture;
            reader.device()->seek(0);
        }
        reader.setScaledSize(reduced);
    }
    return reader.read();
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
    const int fd = input.release();
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

QImage readPictureFile(const std::string& path, DecodeSize decodeSize, const PixelLimit& limit, QSize* stated)
{
    QFile file;
    QImageReader reader;
    if (!openPictureFile(file, path) || !setAcceptedFormat(reader, file, photoFormats()))
        return QImage();
    return readChecked(reader, path, decodeSize, limit, stated);
}

QImage readPictureData(const QByteArray& data, const char* format, const std::string& what, const PixelLimit& limit)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader;
    if (!setAcceptedFormat(reader, buffer, {QByteArray(format).toLower()}))
        return QImage();
    return readChecked(reader, what, nullptr, limit);
}
