// Feeds arbitrary bytes to the live stream's packet parser in pieces whose
// size the first byte chooses, and reads every header it completes the way
// the receiver does.

#include "project/network/FramePacketParser.h"
#include "project/network/NetworkCamera.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + std::size_t(data[0]) * 3;
    ++data;
    --size;
    FramePacketParser parser;
    for (std::size_t at = 0; at < size; at += piece) {
        const bool ok = parser.feed(
            reinterpret_cast<const char*>(data + at), std::min(piece, size - at),
            [](const FramePacketHeader& header, const QByteArray& payload) {
                if (header.magic() != FramePacketHeader::kMagic || payload.isEmpty() ||
                    std::uint32_t(payload.size()) != header.payloadSize() ||
                    header.payloadSize() > FramePacketParser::kMaxPayloadSize ||
                    header.cameraName().size() > FramePacketHeader::kCameraNameSize)
                    __builtin_trap();
                networkCameraKey(header.cameraName(), header.width(), header.pictureHeight());
            });
        if (!ok)
            parser.reset();
    }
    return 0;
}
