/*
 * Decodes the 128-byte packet header from a string of received bytes. The first four bytes settle
 * the byte order, and each number is then put together from its fixed offset in that order,
 * whatever the order of the machine running the tests.
 */
#pragma once
// The receiving side of the frame stream as the tests see it: written from
// the wire format alone, so it checks the writer instead of mirroring it.

#include <cstdint>
#include <cstring>
#include <string>

namespace orvane::test {

struct ReadHeader {
    bool bigEndian = false;
    std::uint32_t magic = 0;
    double time = 0;
    double latitude = 0;
    double longitude = 0;
    float altitude = 0;
    float height = 0;
    float roll = 0;
    float pitch = 0;
    float yaw = 0;
    std::uint32_t payloadSize = 0;
    // No byte gives -1, so a header that was never read can't pass for kind 0.
    int kind = -1;
    int width = 0;
    int heightPixels = 0;
    std::string cameraName;
};

// T must be 2, 4 or 8 bytes long, and all its bytes must lie inside `bytes`, since the index is
// not checked.
template <typename T>
T wireValue(const std::string& bytes, std::size_t offset, bool bigEndian)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[offset + i]);
        // A width of 1280 arrives big-endian as 05 00: the first byte is shifted by 8 and the
        // second by 0, giving 0x0500.
        const std::size_t shift = 8 * (bigEndian ? sizeof(T) - 1 - i : i);
        bits |= std::uint64_t(byte) << shift;
    }
    T value;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&value, &bits, 8);
    } else if constexpr (sizeof(T) == 4) {
        // Narrowing before the copy keeps the low bytes on any machine; copying straight from the
        // 64-bit value would take the wrong half on a big-endian one.
        const auto narrow = static_cast<std::uint32_t>(bits);
        std::memcpy(&value, &narrow, 4);
    } else {
        const auto narrow = static_cast<std::uint16_t>(bits);
        std::memcpy(&value, &narrow, 2);
    }
    return value;
}

// Reads the 128 bytes at `offset`; the order is told by the magic's bytes.
inline ReadHeader readHeader(const std::string& bytes, std::size_t offset = 0)
{
    const std::string h = bytes.substr(offset, 128);
    ReadHeader r;
    // Anything but PaVE is read as little-endian, so a damaged magic shows up as a wrong number in
    // `magic`.
    r.bigEndian = h.compare(0, 4, "PaVE") == 0;
    r.magic = wireValue<std::uint32_t>(h, 0, r.bigEndian);
    r.time = wireValue<double>(h, 8, r.bigEndian);
    r.latitude = wireValue<double>(h, 32, r.bigEndian);
    r.longitude = wireValue<double>(h, 40, r.bigEndian);
    r.altitude = wireValue<float>(h, 48, r.bigEndian);
    r.height = wireValue<float>(h, 52, r.bigEndian);
    r.roll = wireValue<float>(h, 80, r.bigEndian);
    r.pitch = wireValue<float>(h, 84, r.bigEndian);
    r.yaw = wireValue<float>(h, 88, r.bigEndian);
    r.payloadSize = wireValue<std::uint32_t>(h, 92, r.bigEndian);
    r.kind = static_cast<unsigned char>(h[96]);
    r.width = wireValue<std::uint16_t>(h, 102, r.bigEndian);
    r.heightPixels = wireValue<std::uint16_t>(h, 104, r.bigEndian);
    const std::string name = h.substr(106, 22);
    // A name filling all 22 bytes has no NUL; find then gives npos and the whole field is kept.
    r.cameraName = name.substr(0, name.find('\0'));
    return r;
}

}  // namespace orvane::test
