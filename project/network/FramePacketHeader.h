#pragma once
// The 128-byte header in front of every picture of the live stream, kept as
// the bytes received so that a header can be stored and handed on whole. The
// accessors read the host's (little-endian) order: swapFramePacketHeader
// brings a big-endian sender's header into it first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct FramePacketHeader {
    static constexpr std::size_t kSize = 128;
    static constexpr std::uint32_t kMagic = 0x50615645;
    // The camera name field; a name of this length has no terminating NUL.
    static constexpr std::size_t kCameraNameSize = 22;

    enum Kind : std::uint8_t { Raw = 0, Jpeg = 1, H264 = 2 };

    // The receiver's own default: magic, 1 255 255 128, time 0, 1.0f at
    // offset 16, kind JPEG, everything else zero.
    FramePacketHeader();

    std::array<unsigned char, kSize> bytes;

    std::uint32_t magic() const;
    double time() const;
    double latitude() const;
    double longitude() const;
    float altitude() const;
    float height() const;  // above the take-off point
    float roll() const;
    float pitch() const;
    float yaw() const;
    std::uint32_t payloadSize() const;
    std::uint8_t kind() const { return bytes[96]; }
    std::uint16_t width() const;
    std::uint16_t pictureHeight() const;
    // Up to the first NUL, at most kCameraNameSize bytes.
    std::string cameraName() const;

    void setPitch(float pitch);
};

// The magic in the sender's byte order, at the start of `bytes` (4 bytes).
bool startsWithFrameMagic(const unsigned char* bytes);

// Leaves a little-endian header alone; otherwise reverses every multi-byte
// field in place by its width. Single bytes and the camera name stay.
void swapFramePacketHeader(FramePacketHeader& header);
