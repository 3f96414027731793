#pragma once
// Pictures as the files a tile server sends or a tile cache holds.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace orvane::test {

inline QByteArray pictureBytes(const QImage& picture, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

}  // namespace orvane::test
