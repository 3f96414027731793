#pragma once
// Byte-level builder of EXIF payloads and JPEG files, for the damaged and
// unusual files that exiftool and exiv2 refuse to write: a two-element
// latitude, a zero denominator, offsets past the end, a cut GPS block.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvane::test {

enum class Ifd { Zero, Exif, Gps };

class TiffBuilder {
public:
    explicit TiffBuilder(bool littleEndian = true) : littleEndian_(littleEndian) {}

    // Values too long for the value field go to a data area placed before
    // the IFDs, so cutting the end of the payload cuts the GPS IFD first.
    TiffBuilder& ascii(Ifd ifd, uint16_t tag, const std::string& bytes);
    TiffBuilder& shorts(Ifd ifd, uint16_t tag, const std::vector<uint16_t>& values);
    TiffBuilder& longValue(Ifd ifd, uint16_t tag, uint32_t value);
    TiffBuilder& rationals(Ifd ifd, uint16_t tag, const std::vector<std::pair<int64_t, int64_t>>& values,
                           bool isSigned = false);
    TiffBuilder& byteValue(Ifd ifd, uint16_t tag, uint16_t type, unsigned char value);
    // An entry whose value field is exactly `valueField` (an offset that may
    // point anywhere).
    TiffBuilder& raw(Ifd ifd, uint16_t tag, uint16_t type, uint32_t count, uint32_t valueField);

    // "Exif\0\0" followed by the TIFF block.
    std::string payload() const;

private:
    struct Entry {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        std::string bytes;     // the value, in block byte order
        bool rawField = false; // bytes hold the value field itself
    };
    TiffBuilder& add(Ifd ifd, Entry entry);
    std::string u16(uint16_t v) const;
    std::string u32(uint32_t v) const;

    bool littleEndian_;
    std::vector<Entry> ifds_[3];
};

// An APP1 segment around a payload (length from the payload's size).
std::string app1(const std::string& payload);
// An APP1 XMP payload: the identifier and the packet.
std::string xmpPayload(const std::string& packet);
// A packet with one rdf:Description holding the given attributes text.
std::string xmpPacket(const std::string& attributes);
// SOI, the given segments, a start of scan with a little image data, EOI.
std::string jpeg(const std::vector<std::string>& segments);

}  // namespace orvane::test
