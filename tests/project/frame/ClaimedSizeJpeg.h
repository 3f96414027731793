#pragma once
// A small JPEG whose frame header states another size: a 16000 x 16000
// picture in a few hundred bytes, the decompression bomb a stranger's photo
// or a peer's payload can be.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

namespace orvane::test {

inline QByteArray jpegClaiming(int width, int height)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "JPEG"));
    // Baseline frame header: FF C0, length, precision, height, width.
    const int frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

}  // namespace orvane::test
