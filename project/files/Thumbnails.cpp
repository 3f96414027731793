/*
 * Encodes the frame's thumbnail in memory and only then hands the finished bytes to
 * replaceProjectFile. A picture that cannot be encoded therefore leaves the project folder, and
 * any older thumbnail in it, as they were.
 */
#include "project/files/Thumbnails.h"

#include "framework/util/Paths.h"
#include "project/files/SaveFile.h"
#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneFrame.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

Tarnel::WriteResult writeThumbnail(OrvaneFrame& frame, const QString& projectFolder)
{
    Tarnel::WriteResult nothingToWrite;
    nothingToWrite.outcome = Tarnel::WriteResult::Written;
    const Tarnel::GImage thumbnail = frame.image(1, 0);
    const QString name = QString::fromLocal8Bit(Tarnel::getFileName(frame._imagePath).c_str());
    const QImage picture = qimageViewOf(thumbnail);
    if (thumbnail.empty() || name.isEmpty() || picture.isNull())
        return nothingToWrite;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format comes from the extension in lower case: "Photo.JPG" is written as "jpg", under
    // its name unchanged.
    QImageWriter writer(&buffer, QFileInfo(name).suffix().toLower().toLatin1());
    if (!writer.write(picture))
        return nothingToWrite;
    return replaceProjectFile(projectFolder, "thumbnail/" + name, bytes);
}
