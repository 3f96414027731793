/*
 * Builds test image bytes in two stages. The chained adders of TiffBuilder encode each value in
 * the block's byte order at once and queue it under its IFD, but assign no offsets. payload() then
 * lays out the queued entries, computes the offsets and returns the EXIF identifier with the TIFF
 * block. The free functions do the outer wrapping: app1() puts a marker and length around a
 * payload, and jpeg() joins finished segments into a file. Tags, types and counts go through
 * unchecked, so a caller can describe damaged data.
 */
#include "tests/project/exif/ExifBuilder.h"

#include <stdexcept>

namespace orvane::test {

std::string TiffBuilder::u16(uint16_t v) const
{
    return littleEndian_ ? std::string{char(v & 0xFF), char(v >> 8)} : std::string{char(v >> 8), char(v & 0xFF)};
}

std::string TiffBuilder::u32(uint32_t v) const
{
    // Both the halves and the bytes inside them follow the byte order: 8 becomes 08 00 00 00 or 00
    // 00 00 08.
    return littleEndian_ ? u16(uint16_t(v & 0xFFFF)) + u16(uint16_t(v >> 16))
                         : u16(uint16_t(v >> 16)) + u16(uint16_t(v & 0xFFFF));
}

TiffBuilder& TiffBuilder::add(Ifd ifd, Entry entry)
{
    // The enum value is the index, so Zero, Exif and Gps must stay 0, 1 and 2, as payload()
    // assumes. Entries keep call order and are not sorted by tag.
    ifds_[int(ifd)].push_back(std::move(entry));
    return *this;
}

TiffBuilder& TiffBuilder::ascii(Ifd ifd, uint16_t tag, const std::string& bytes)
{
    // The count is the exact byte count; a terminating NUL is there only if the caller put it in.
    return add(ifd, {tag, 2, uint32_t(bytes.size()), bytes});
}

TiffBuilder& TiffBuilder::shorts(Ifd ifd, uint16_t tag, const std::vector<uint16_t>& values)
{
    std::string bytes;
    for (uint16_t v : values)
        bytes += u16(v);
    return add(ifd, {tag, 3, uint32_t(values.size()), bytes});
}

TiffBuilder& TiffBuilder::longValue(Ifd ifd, uint16_t tag, uint32_t value)
{
    return add(ifd, {tag, 4, 1, u32(value)});
}

TiffBuilder& TiffBuilder::rationals(Ifd ifd, uint16_t tag, const std::vector<std::pair<int64_t, int64_t>>& values,
                                    bool isSigned)
{
    std::string bytes;
    // Narrowing keeps the low 32 bits, so -33 is written as 0xFFFFFFDF and reads back as -33 under
    // the signed type 10.
    for (const auto& [numerator, denominator] : values)
        bytes += u32(uint32_t(numerator)) + u32(uint32_t(denominator));
    return add(ifd, {tag, uint16_t(isSigned ? 10 : 5), uint32_t(values.size()), bytes});
}

TiffBuilder& TiffBuilder::byteValue(Ifd ifd, uint16_t tag, uint16_t type, unsigned char value)
{
    return add(ifd, {tag, type, 1, std::string(1, char(value))});
}

TiffBuilder& TiffBuilder::raw(Ifd ifd, uint16_t tag, uint16_t type, uint32_t count, uint32_t valueField)
{
    return add(ifd, {tag, type, count, u32(valueField), true});
}

std::string TiffBuilder::payload() const
{
    // Layout from the TIFF header: header (8), data area, IFD0, EXIF IFD, GPS IFD.
    std::string data;
    std::vector<std::vector<std::string>> fields(3);
    for (int i = 0; i < 3; ++i) {
        for (const Entry& e : ifds_[i]) {
            if (e.rawField || e.bytes.size() <= 4) {
                // Short values sit at the start of the field and are padded with zeros, in either
                // byte order.
                fields[i].push_back((e.bytes + std::string(4, '\0')).substr(0, 4));
            } else {
                // Offsets count from the TIFF header, so the first long value is at 8; after 24
                // bytes of data the next is at 32.
                fields[i].push_back(u32(uint32_t(8 + data.size())));
                data += e.bytes;
                // Keeps the next offset even; the padding byte is not part of the entry's count.
                if (data.size() % 2)
                    data += '\0';
            }
        }
    }
    const auto ifdSize = [](size_t n) { return uint32_t(2 + 12 * n + 4); };
    const bool hasExif = !ifds_[1].empty();
    const bool hasGps = !ifds_[2].empty();
    const uint32_t ifd0At = uint32_t(8 + data.size());
    // Each pointer entry enlarges IFD0 by 12 bytes, so it must be counted before the later offsets
    // are computed.
    const size_t ifd0Entries = ifds_[0].size() + hasExif + hasGps;
    const uint32_t exifAt = ifd0At + ifdSize(ifd0Entries);
    const uint32_t gpsAt = exifAt + (hasExif ? ifdSize(ifds_[1].size()) : 0);

    const auto entry = [this](uint16_t tag, uint16_t type, uint32_t count, const std::string& field) {
        return u16(tag) + u16(type) + u32(count) + field;
    };
    std::string tiff = std::string(littleEndian_ ? "II" : "MM") + u16(42) + u32(ifd0At) + data;
    const auto writeIfd = [&](int i, std::vector<std::string> extra) {
        tiff += u16(uint16_t(ifds_[i].size() + extra.size()));
        for (size_t k = 0; k < ifds_[i].size(); ++k)
            tiff += entry(ifds_[i][k].tag, ifds_[i][k].type, ifds_[i][k].count, fields[i][k]);
        for (const std::string& e : extra)
            tiff += e;
        tiff += u32(0);
    };
    std::vector<std::string> pointers;
    if (hasExif)
        pointers.push_back(entry(0x8769, 4, 1, u32(exifAt)));
    if (hasGps)
        pointers.push_back(entry(0x8825, 4, 1, u32(gpsAt)));
    writeIfd(0, pointers);
    if (hasExif)
        writeIfd(1, {});
    if (hasGps)
        writeIfd(2, {});
    return std::string("Exif\0\0", 6) + tiff;
}

std::string app1(const std::string& payload)
{
    // The length includes its own two bytes but not the marker, so the largest payload is 65533
    // bytes.
    const size_t length = payload.size() + 2;
    if (length > 0xFFFF)
        throw std::length_error("APP1 payload too long");
    return std::string{char(0xFF), char(0xE1), char(length >> 8), char(length & 0xFF)} + payload;
}

std::string xmpPayload(const std::string& packet)
{
    return std::string("http://ns.adobe.com/xap/1.0/\0", 29) + packet;
}

std::string xmpPacket(const std::string& attributes)
{
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" "
        + attributes + "/></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

std::string jpeg(const std::vector<std::string>& segments)
{
    std::string file = "\xFF\xD8";
    for (const std::string& s : segments)
        file += s;
    // Start of scan with a minimal header, some entropy-coded bytes, end of image.
    file += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + std::string(16, '\x55') + "\xFF\xD9";
    return file;
}

}  // namespace orvane::test
