/*
 * Reads and writes header fields at fixed byte offsets and turns a big-endian header into host
 * order. The getters for multi-byte fields do no conversion, so a received header has to pass
 * through swapFramePacketHeader before their values mean anything. The swap works from a table of
 * field runs, which must agree with the offsets and widths the getters use.
 */
#include "project/network/FramePacketHeader.h"

#include <algorithm>
#include <cstring>

namespace {

// Copied with memcpy because a cast pointer would break the aliasing rules and could be
// misaligned. The offset is not checked: offset plus the size of T must stay within 128.
template <typename T>
T fieldAt(const std::array<unsigned char, FramePacketHeader::kSize>& bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <typename T>
void setField(std::array<unsigned char, FramePacketHeader::kSize>& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Multi-byte fields as (offset, width, count); the bytes at 4..7, 96, 97 and
// the camera name from 106 are single bytes and keep their places.
struct FieldRun {
    std::size_t offset;
    std::size_t width;
    std::size_t count;
};
// {48, 4, 12} covers 48 to 95 and so includes the payload size at 92; {98, 2, 4} covers 98, 100,
// 102 and 104, the last two being width and height. A new multi-byte field needs a run here, or it
// stays reversed for big-endian senders.
constexpr FieldRun kFieldRuns[] = {
    {0, 4, 1}, {8, 8, 1}, {16, 4, 4}, {32, 8, 2}, {48, 4, 12}, {98, 2, 4},
};

}  // namespace

static_assert(sizeof(float) == 4 && sizeof(double) == 8, "the wire format needs IEEE sizes");
// The accessors read fields in place, in the order of a little-endian host.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the header is read in host order");

// The array is zeroed first, so only the bytes that differ from zero are set below.
FramePacketHeader::FramePacketHeader() : bytes{}
{
    setField(bytes, 0, kMagic);
    bytes[4] = 1;
    bytes[5] = 255;
    bytes[6] = 255;
    bytes[7] = 128;
    setField(bytes, 16, 1.0f);
    bytes[96] = Jpeg;
}

std::uint32_t FramePacketHeader::magic() const { return fieldAt<std::uint32_t>(bytes, 0); }
double FramePacketHeader::time() const { return fieldAt<double>(bytes, 8); }
double FramePacketHeader::latitude() const { return fieldAt<double>(bytes, 32); }
double FramePacketHeader::longitude() const { return fieldAt<double>(bytes, 40); }
float FramePacketHeader::altitude() const { return fieldAt<float>(bytes, 48); }
float FramePacketHeader::height() const { return fieldAt<float>(bytes, 52); }
float FramePacketHeader::roll() const { return fieldAt<float>(bytes, 80); }
float FramePacketHeader::pitch() const { return fieldAt<float>(bytes, 84); }
float FramePacketHeader::yaw() const { return fieldAt<float>(bytes, 88); }
std::uint32_t FramePacketHeader::payloadSize() const { return fieldAt<std::uint32_t>(bytes, 92); }
std::uint16_t FramePacketHeader::width() const { return fieldAt<std::uint16_t>(bytes, 102); }
std::uint16_t FramePacketHeader::pictureHeight() const { return fieldAt<std::uint16_t>(bytes, 104); }

std::string FramePacketHeader::cameraName() const
{
    const char* name = reinterpret_cast<const char*>(bytes.data() + 106);
    // Without a NUL, find gives the end of the field, so a name of 22 bytes comes out whole and
    // nothing past byte 127 is read.
    return std::string(name, std::find(name, name + kCameraNameSize, '\0'));
}

void FramePacketHeader::setPitch(float pitch) { setField(bytes, 84, pitch); }

bool startsWithFrameMagic(const unsigned char* bytes)
{
    // 'E' 'V' 'a' 'P' from a little-endian sender, 'P' 'a' 'V' 'E' from a
    // big-endian one.
    return std::memcmp(bytes, "EVaP", 4) == 0 || std::memcmp(bytes, "PaVE", 4) == 0;
}

void swapFramePacketHeader(FramePacketHeader& header)
{
    // This makes a second call harmless, as a swapped header has the host's magic. Bytes with
    // neither magic would be reversed, so callers look for the magic first.
    if (header.magic() == FramePacketHeader::kMagic)
        return;
    for (const FieldRun& run : kFieldRuns) {
        for (std::size_t i = 0; i < run.count; ++i) {
            unsigned char* field = header.bytes.data() + run.offset + i * run.width;
            // A big-endian payload size 00 00 10 00 becomes 00 10 00 00, which the host reads as
            // 4096.
            std::reverse(field, field + run.width);
        }
    }
}
