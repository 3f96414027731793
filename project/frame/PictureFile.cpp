#include "project/frame/PictureFile.h"

#include "framework/config/Config.h"
#include "framework/util/InputFile.h"
#include "project/frame/OrvaneLog.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <unistd.h>

namespace {

constexpr int kDefaultMaxPixels = 250000000;

QImage readChecked(QImageReader& reader, const std::string& what, DecodeSize decodeSize)
{
    const QSize stated = reader.size();
    if (!stated.isValid() || !pictureSizeAllowed(stated, what))
        return QImage();
    if (decodeSize)
        reader.setScaledSize(decodeSize(stated));
    return reader.read();
}

}  // namespace

std::int64_t maxPicturePixels()
{
    return Tarnel::Config::Instance().GetInt("Dataset.MaxPixels", kDefaultMaxPixels);
}

bool pictureSizeAllowed(const QSize& size, const std::string& what)
{
    const std::int64_t pixels = std::int64_t(size.width()) * size.height();
    const std::int64_t limit = maxPicturePixels();
    if (pixels <= limit)
        return true;
    orvaneLog().stream << "Picture not decoded: " << what << " states " << size.width() << " x " << size.height()
                       << " pixels, more than Dataset.MaxPixels (" << limit << ")";
    return false;
}

QImage readPictureFile(const std::string& path, DecodeSize decodeSize)
{
    Tarnel::InputFile input(path);
    if (!input.isOpen())
        return QImage();
    QFile file;
    const int fd = input.release();
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QImage();
    }
    QImageReader reader(&file);
    return readChecked(reader, path, decodeSize);
}

QImage readPictureData(const QByteArray& data, const char* format, const std::string& what)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return readChecked(reader, what, nullptr);
}
