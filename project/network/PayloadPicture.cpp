/*
 * Turns raw and JPEG payloads into pictures, held to a pixel limit that the caller passes in and
 * that streamPixelLimit() can work out. Both picture functions answer an empty picture on failure,
 * and both hand on the text of packetName(), so that a message can say which packet it is about.
 */
#include "project/network/PayloadPicture.h"

#include "framework/config/Config.h"
#include "project/frame/JpegPicture.h"
#include "project/network/FramePacketParser.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace {

// Names a packet in messages by what its header says.
std::string packetName(const char* kind, const FramePacketHeader& header)
{
    std::ostringstream name;
    // Keeps the digit grouping and decimal comma of a user's locale out of the numbers.
    name.imbue(std::locale::classic());
    name.precision(17);
    name << kind << " packet of camera \"" << header.cameraName() << "\" at time " << header.time() << " ("
         << header.payloadSize() << " bytes)";
    return name.str();
}

}  // namespace

PixelLimit streamPixelLimit(Tarnel::Config* datasetVariables)
{
    // A raw pixel takes three bytes; the division rounds down to whole pixels.
    const std::int64_t rawPixels = FramePacketParser::kMaxPayloadSize / 3;
    PixelLimit configured = photoPixelLimit();
    // A project file comes from anybody: it may lower the program's limit,
    // never raise it.
    if (datasetVariables && datasetVariables->Text(configured.name))
        configured.pixels =
            std::min<std::int64_t>(configured.pixels, datasetVariables->GetInt(configured.name, 0));
    // The smaller bound goes out together with its own name; at a tie it is the stream's.
    if (configured.pixels < rawPixels)
        return configured;
    return {rawPixels, "the stream's picture limit"};
}

Tarnel::GImage rawPayloadPicture(const FramePacketHeader& header, const QByteArray& payload,
                                 const PixelLimit& limit)
{
    // 65535 x 65535 x 3 does not fit in 32 bits.
    const std::uint64_t size = std::uint64_t(header.width()) * header.pictureHeight() * 3;
    // The length is compared first, so a short payload is turned away before the limit is looked
    // at: 100 x 100 pixels need 30000 bytes.
    if (size == 0 || size > std::uint64_t(payload.size()) ||
        !pictureSizeAllowed(QSize(header.width(), header.pictureHeight()), packetName("Raw", header), limit))
        return Tarnel::GImage();
    return Tarnel::GImage(header.width(), header.pictureHeight(), 16, payload.constData());
}

Tarnel::GImage jpegPayloadPicture(const FramePacketHeader& header, const QByteArray& payload,
                                  const PixelLimit& limit)
{
    JpegPicture jpeg;
    if (!jpeg.openData(payload.constData(), std::size_t(payload.size())))
        return Tarnel::GImage();
    return decodeJpeg(jpeg, packetName("JPEG", header), limit);
}
