#include "project/network/PayloadPicture.h"

#include "project/frame/FrameImage.h"

#include <QImage>

#include <cstdint>

Tarnel::GImage rawPayloadPicture(const FramePacketHeader& header, const QByteArray& payload)
{
    // 65535 x 65535 x 3 does not fit in 32 bits.
    const std::uint64_t size = std::uint64_t(header.width()) * header.pictureHeight() * 3;
    if (size == 0 || size > std::uint64_t(payload.size()))
        return Tarnel::GImage();
    return Tarnel::GImage(header.width(), header.pictureHeight(), 16, payload.constData());
}

Tarnel::GImage jpegPayloadPicture(const QByteArray& payload)
{
    return gimageFromQImage(QImage::fromData(payload, "JPEG"));
}
