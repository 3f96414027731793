#include "project/files/Thumbnails.h"

#include "framework/util/Paths.h"
#include "project/files/SaveFile.h"
#include "project/frame/OrvaneFrame.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

namespace {

// A view of the pixels, valid while the image lives.
QImage pictureOf(const Tarnel::GImage& image)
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

}  // namespace

bool writeThumbnail(OrvaneFrame& frame, const QString& thumbnailFolder)
{
    const Tarnel::GImage thumbnail = frame.image(1, 0);
    const QString name = QString::fromLocal8Bit(Tarnel::getFileName(frame._imagePath).c_str());
    const QImage picture = pictureOf(thumbnail);
    if (thumbnail.empty() || name.isEmpty() || picture.isNull())
        return true;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QFileInfo(name).suffix().toLower().toLatin1());
    if (!writer.write(picture))
        return true;
    return replaceFileContents(thumbnailFolder + '/' + name, bytes);
}
