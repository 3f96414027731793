/*
 * Decodes directory entries from a borrowed payload in the byte order given at construction.
 * ifdFits has to accept a directory before moveTo places the cursor in it; after that the value
 * field of the entry is known to be readable. Data stored elsewhere is reached through an offset
 * from the file, so each such read is checked on its own with fits.
 */
#include "project/exif/IfdEntry.h"

#include <cstring>

namespace {
constexpr uint64_t entrySize = 12;
}

IfdEntry::IfdEntry(const unsigned char* payload, uint32_t length, bool littleEndian)
    : payload_(payload), length_(length), littleEndian_(littleEndian)
{
}

bool IfdEntry::fits(uint64_t position, uint64_t size) const
{
    // Written as a subtraction after the first test, so a huge size cannot overflow a sum and
    // pass.
    return position <= length_ && size <= length_ - position;
}

uint16_t IfdEntry::read16(uint64_t position) const
{
    // No bounds check here: the caller must have established that the bytes exist.
    const unsigned char* p = payload_ + position;
    return littleEndian_ ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]);
}

uint32_t IfdEntry::read32(uint64_t position) const
{
    const unsigned char* p = payload_ + position;
    return littleEndian_ ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                         : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool IfdEntry::ifdFits(uint64_t position) const
{
    if (!fits(position, 2))
        return false;
    // The count may only be read once its two bytes are known to fit. Three entries need 2 + 36 +
    // 4 = 42 bytes.
    return fits(position, 2 + entrySize * read16(position) + 4);
}

uint16_t IfdEntry::entryCountAt(uint64_t position) const
{
    return read16(position);
}

void IfdEntry::moveTo(uint64_t position, uint16_t index)
{
    entryOffset_ = static_cast<uint32_t>(position + 2 + entrySize * index);
    tag_ = read16(entryOffset_);
    type_ = read16(entryOffset_ + 2);
    count_ = read32(entryOffset_ + 4);
}

uint64_t IfdEntry::valuePosition(uint64_t size) const
{
    // Five bytes of text lie at an offset, four lie in the field itself.
    return size <= 4 ? valueField() : uint64_t(tiffOffset_) + longValue();
}

unsigned char IfdEntry::firstByte() const
{
    return payload_[valueField()];
}

std::optional<uint16_t> IfdEntry::shortValue() const
{
    // Single-valued tags keep their SHORT in the value field; a tag with
    // three values (BitsPerSample) keeps them at an offset.
    const uint64_t position = count_ > 2 ? valuePosition(2 * uint64_t(count_)) : valueField();
    if (!fits(position, 2))
        return std::nullopt;
    return read16(position);
}

uint32_t IfdEntry::longValue() const
{
    return read32(valueField());
}

std::optional<double> IfdEntry::rational(uint32_t i) const
{
    if ((type_ != ExifType::Rational && type_ != ExifType::SRational) || i >= count_)
        return std::nullopt;
    // Eight bytes per element, summed in 64 bits so that a large offset or index cannot wrap.
    const uint64_t position = uint64_t(tiffOffset_) + longValue() + 8 * uint64_t(i);
    if (!fits(position, 8))
        return std::nullopt;
    const uint32_t numerator = read32(position);
    const uint32_t denominator = read32(position + 4);
    if (denominator == 0)
        return 0.0;
    // The sign has to be restored before dividing: FFFFFFFF over 2 is -0.5 here.
    if (type_ == ExifType::SRational)
        return double(int32_t(numerator)) / double(int32_t(denominator));
    return double(numerator) / double(denominator);
}

std::string IfdEntry::ascii() const
{
    const uint64_t position = valuePosition(count_);
    if (!fits(position, count_))
        return {};
    const char* text = reinterpret_cast<const char*>(payload_ + position);
    // The search stops at the count, since the text need not end in a NUL.
    const void* nul = std::memchr(text, 0, count_);
    return std::string(text, nul ? static_cast<const char*>(nul) : text + count_);
}
