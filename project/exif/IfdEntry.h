#pragma once
// A cursor over the 12-byte entries of one image file directory (IFD) inside
// an EXIF APP1 payload. Every read is checked against the payload: offsets in
// value fields come from the file and may point anywhere.

#include <cstdint>
#include <optional>
#include <string>

namespace ExifType {
constexpr uint16_t Byte = 1;
constexpr uint16_t Ascii = 2;
constexpr uint16_t Short = 3;
constexpr uint16_t Long = 4;
constexpr uint16_t Rational = 5;
constexpr uint16_t SByte = 6;
constexpr uint16_t SRational = 10;
}  // namespace ExifType

class IfdEntry {
public:
    // Offsets in value fields count from the TIFF header, which follows the
    // six bytes "Exif\0\0".
    static constexpr uint32_t tiffHeaderOffset = 6;

    IfdEntry(const unsigned char* payload, uint32_t length, bool littleEndian);

    // True when the IFD at that payload position (its entry count, the
    // entries and the 4-byte link to the next IFD) lies wholly in the payload.
    bool ifdFits(uint64_t position) const;
    // The number of entries of the IFD at that position; ifdFits must hold.
    uint16_t entryCountAt(uint64_t position) const;

    // Moves to entry `index` of the IFD at `position` (checked by ifdFits)
    // and reads its tag, type and count.
    void moveTo(uint64_t position, uint16_t index);

    uint16_t tag() const { return tag_; }
    uint16_t type() const { return type_; }
    uint32_t count() const { return count_; }

    // The first byte of the value field.
    unsigned char firstByte() const;
    // A SHORT: from the value field, or from its offset when more than two
    // values do not fit there; empty when that offset lies outside the payload.
    std::optional<uint16_t> shortValue() const;
    // The value field as an unsigned 32-bit number.
    uint32_t longValue() const;
    // Element i of a RATIONAL or SRATIONAL entry; empty for other types, an
    // element past the count, or one outside the payload. A zero denominator
    // gives 0.
    std::optional<double> rational(uint32_t i) const;
    // The text of an ASCII entry: the count bytes, cut at the first NUL. A
    // text that does not lie wholly inside the payload is empty.
    std::string ascii() const;

    uint16_t read16(uint64_t position) const;
    uint32_t read32(uint64_t position) const;
    // True when `size` bytes at `position` lie inside the payload.
    bool fits(uint64_t position, uint64_t size) const;

private:
    uint64_t valueField() const { return entryOffset_ + 8; }
    // Where `size` value bytes lie: in the value field up to four bytes,
    // else at the offset the value field holds.
    uint64_t valuePosition(uint64_t size) const;

    const unsigned char* payload_;
    uint32_t length_;
    uint32_t tiffOffset_ = tiffHeaderOffset;
    bool littleEndian_;
    uint32_t entryOffset_ = 0;
    uint16_t tag_ = 0;
    uint16_t type_ = 0;
    uint32_t count_ = 0;
};
