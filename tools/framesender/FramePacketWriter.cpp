/*
 * Lays the fields out at fixed offsets in a fixed-size header and appends the payload unchanged.
 * Multi-byte numbers go through HeaderWriter, which applies the chosen byte order; single bytes
 * and the camera name are stored directly, since byte order does not affect them.
 */
#include "tools/framesender/FramePacketWriter.h"

#include <algorithm>
#include <cstring>

namespace orvane::framestream {

namespace {

// Keeps a reference, so the header must outlive the writer. Offsets are not checked: callers keep
// offset + sizeof(T) within kHeaderSize.
class HeaderWriter {
public:
    HeaderWriter(Header& bytes, ByteOrder order) : bytes_(bytes), order_(order) {}

    template <typename T>
    void put(std::size_t offset, T value)
    {
        static_assert(sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "multi-byte fields only");
        // Through an integer of the same width, so the bytes come out in the
        // chosen order whatever the host's own order is.
        std::uint64_t bits = 0;
        if constexpr (sizeof(T) == 2) {
            std::uint16_t narrow;
            std::memcpy(&narrow, &value, 2);
            bits = narrow;
        } else if constexpr (sizeof(T) == 4) {
            std::uint32_t narrow;
            std::memcpy(&narrow, &value, 4);
            bits = narrow;
        } else {
            std::memcpy(&bits, &value, 8);
        }
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // For a 4-byte value the shifts run 0, 8, 16, 24 in little-endian order and 24, 16, 8,
            // 0 in big-endian, where kMagic comes out as 50 61 56 45.
            const std::size_t shift = 8 * (order_ == ByteOrder::Little ? i : sizeof(T) - 1 - i);
            bytes_[offset + i] = static_cast<unsigned char>(bits >> shift);
        }
    }

private:
    Header& bytes_;
    ByteOrder order_;
};

}  // namespace

Header writeFrameHeader(const FrameFields& fields, std::uint32_t payloadSize, ByteOrder order)
{
    // Zero-filled because the offsets skipped below, such as 20 to 31, are sent too.
    Header bytes{};
    HeaderWriter out(bytes, order);
    out.put<std::uint32_t>(0, kMagic);
    bytes[4] = 1;
    bytes[5] = 255;
    bytes[6] = 255;
    bytes[7] = 128;
    out.put<double>(8, fields.time);
    out.put<float>(16, 1.0f);
    out.put<double>(32, fields.latitude);
    out.put<double>(40, fields.longitude);
    out.put<float>(48, fields.altitude);
    out.put<float>(52, fields.height);
    out.put<float>(80, fields.roll);
    out.put<float>(84, fields.pitch);
    out.put<float>(88, fields.yaw);
    out.put<std::uint32_t>(92, payloadSize);
    bytes[96] = static_cast<unsigned char>(fields.kind);
    out.put<std::uint16_t>(102, fields.width);
    out.put<std::uint16_t>(104, fields.heightPixels);
    // The name field ends exactly at the header's end (106 + 22 = 128), so the cut prevents an
    // overrun; a shorter name is followed by zeros.
    std::memcpy(bytes.data() + 106, fields.cameraName.data(),
                std::min(fields.cameraName.size(), kCameraNameSize));
    return bytes;
}

std::string framePacket(const FrameFields& fields, const std::string& payload, ByteOrder order)
{
    const Header header =
        writeFrameHeader(fields, static_cast<std::uint32_t>(payload.size()), order);
    std::string packet(reinterpret_cast<const char*>(header.data()), header.size());
    packet += payload;
    return packet;
}

}  // namespace orvane::framestream
