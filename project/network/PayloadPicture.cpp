#include "project/network/PayloadPicture.h"

#include "project/frame/FrameImage.h"
#include "project/network/FramePacketParser.h"

#include <cstdint>
#include <sstream>

namespace {

// Names a packet in messages by what its header says.
std::string packetName(const char* kind, const FramePacketHeader& header)
{
    std::ostringstream name;
    name.imbue(std::locale::classic());
    name.precision(17);
    name << kind << " packet of camera \"" << header.cameraName() << "\" at time " << header.time() << " ("
         << header.payloadSize() << " bytes)";
    return name.str();
}

}  // namespace

PixelLimit streamPixelLimit()
{
    const std::int64_t rawPixels = FramePacketParser::kMaxPayloadSize / 3;
    PixelLimit photo = photoPixelLimit();
    if (photo.pixels < rawPixels)
        return photo;
    return {rawPixels, "the stream's picture limit"};
}

Tarnel::GImage rawPayloadPicture(const FramePacketHeader& header, const QByteArray& payload)
{
    // 65535 x 65535 x 3 does not fit in 32 bits.
    const std::uint64_t size = std::uint64_t(header.width()) * header.pictureHeight() * 3;
    if (size == 0 || size > std::uint64_t(payload.size()) ||
        !pictureSizeAllowed(QSize(header.width(), header.pictureHeight()), packetName("Raw", header),
                           streamPixelLimit()))
        return Tarnel::GImage();
    return Tarnel::GImage(header.width(), header.pictureHeight(), 16, payload.constData());
}

Tarnel::GImage jpegPayloadPicture(const FramePacketHeader& header, const QByteArray& payload)
{
    return gimageFromQImage(readPictureData(payload, "JPEG", packetName("JPEG", header), streamPixelLimit()));
}
