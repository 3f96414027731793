#pragma once
// Small files that state large pictures, in the other formats photos and
// thumbnails come in: a PNG whose header alone says so, and a TIFF whose
// strips all hold the same row, a picture of gigabytes in a few hundred
// kilobytes that decodes in full.

#include "tests/support/PictureBytes.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>

namespace orvane::test {

inline std::uint32_t pngCrc(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void putBigEndian(QByteArray& bytes, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

// A 16 x 16 PNG whose header states another size.
inline QByteArray pngClaiming(int width, int height)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray bytes = pictureBytes(picture, "PNG");
    // Signature (8), then the header chunk: length, "IHDR", width, height.
    EXPECT_EQ(bytes.mid(12, 4), QByteArray("IHDR"));
    putBigEndian(bytes, 16, std::uint32_t(width));
    putBigEndian(bytes, 20, std::uint32_t(height));
    putBigEndian(bytes, 29, pngCrc(bytes.mid(12, 17)));
    return bytes;
}

// An uncompressed RGB TIFF of one row a strip, every strip the same `row`
// (red, green, blue for each of `width` pixels).
inline QByteArray tiffOfOneRow(std::uint32_t width, std::uint32_t height, const QByteArray& row)
{
    EXPECT_EQ(std::uint32_t(row.size()), 3 * width);
    QByteArray bytes("II*\0", 4);
    auto put16 = [&bytes](std::uint32_t value) {
        bytes.append(char(value & 0xFF));
        bytes.append(char((value >> 8) & 0xFF));
    };
    auto put32 = [&](std::uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    };
    const std::uint32_t rowAt = 8, bitsAt = rowAt + 3 * width, offsetsAt = bitsAt + 6,
                        countsAt = offsetsAt + 4 * height, directoryAt = countsAt + 4 * height;
    put32(directoryAt);
    bytes.append(row);
    put16(8), put16(8), put16(8);
    for (std::uint32_t i = 0; i < height; ++i)
        put32(rowAt);
    for (std::uint32_t i = 0; i < height; ++i)
        put32(3 * width);
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };
    const Entry entries[] = {
        {256, 4, 1, width},     {257, 4, 1, height},      {258, 3, 3, bitsAt},   {259, 3, 1, 1},
        {262, 3, 1, 2},         {273, 4, height, offsetsAt}, {277, 3, 1, 3},     {278, 4, 1, 1},
        {279, 4, height, countsAt}, {284, 3, 1, 1},
    };
    put16(sizeof entries / sizeof entries[0]);
    for (const Entry& entry : entries) {
        put16(entry.tag);
        put16(entry.type);
        put32(entry.count);
        put32(entry.value);
    }
    put32(0);
    return bytes;
}

// Such a TIFF, its left half red and its right half blue.
inline QByteArray tiffRedAndBlue(std::uint32_t width, std::uint32_t height)
{
    QByteArray row;
    for (std::uint32_t x = 0; x < width; ++x)
        row.append(x < width / 2 ? QByteArray("\xff\x00\x00", 3) : QByteArray("\x00\x00\xff", 3));
    return tiffOfOneRow(width, height, row);
}

}  // namespace orvane::test
