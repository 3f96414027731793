#include "project/files/Thumbnails.h"

#include "framework/util/Paths.h"
#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneFrame.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

bool writeThumbnail(OrvaneFrame& frame, const QString& thumbnailFolder)
{
    const Tarnel::GImage thumbnail = frame.image(1, 0);
    const QString name = QString::fromLocal8Bit(Tarnel::getFileName(frame._imagePath).c_str());
    const QImage picture = qimageViewOf(thumbnail);
    if (thumbnail.empty() || name.isEmpty() || picture.isNull())
        return false;
    QSaveFile file(thumbnailFolder + '/' + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, QFileInfo(name).suffix().toLower().toLatin1());
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
