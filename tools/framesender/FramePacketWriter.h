#pragma once
// Writing side of the frame stream that a live peer sends: a 128-byte header
// in the sender's byte order, then the payload. Used by the frame sender and
// by tests that play the peer.

#include <array>
#include <cstdint>
#include <string>

namespace orvane::framestream {

enum class ByteOrder { Little, Big };

enum class PayloadKind : std::uint8_t { Raw = 0, Jpeg = 1, H264 = 2 };

constexpr std::size_t kHeaderSize = 128;
constexpr std::uint32_t kMagic = 0x50615645;
// The longest camera name the header holds; a name of this length fills the
// field without a terminating NUL.
constexpr std::size_t kCameraNameSize = 22;

struct FrameFields {
    double time = 0;  // capture time, seconds
    double latitude = 0;
    double longitude = 0;
    float altitude = 0;
    float height = 0;  // above the take-off point
    float roll = 0;
    float pitch = 0;
    float yaw = 0;
    PayloadKind kind = PayloadKind::Jpeg;
    std::uint16_t width = 0;  // read by the receiver for raw payloads only
    std::uint16_t heightPixels = 0;
    std::string cameraName;  // ASCII; cut to kCameraNameSize bytes
};

using Header = std::array<unsigned char, kHeaderSize>;

// The header announcing a payload of `payloadSize` bytes. Fields the
// receiver does not read keep their customary values (1, 255, 255, 128 at
// offset 4; 1.0f at offset 16), in the same byte order as the rest.
Header writeFrameHeader(const FrameFields& fields, std::uint32_t payloadSize, ByteOrder order);

// Header and payload, ready to send.
std::string framePacket(const FrameFields& fields, const std::string& payload, ByteOrder order);

}  // namespace orvane::framestream
