#include "project/decoder/AccessUnitSplitter.h"

#include <algorithm>

namespace orvane::decoder {

namespace {

constexpr int kDelimiterType = 9;
constexpr int kFillerType = 12;

int nalType(std::uint8_t header)
{
    return header & 0x1F;
}

bool isSlice(int type)
{
    return type >= 1 && type <= 5;
}

// Slices whose header comes first in the NAL unit (data partitions B and C
// carry none).
bool hasSliceHeader(int type)
{
    return type == 1 || type == 2 || type == 5;
}

// NAL units that, after a picture, begin the next access unit (H.264,
// 7.4.1.2.3): SEI, parameter sets, delimiters and the prefix and reserved
// kinds.
bool opensUnit(int type)
{
    return type == 6 || type == 7 || type == 8 || type == kDelimiterType || (type >= 14 && type <= 18);
}

// first_mb_in_slice is the slice header's first field; its ue(v) code for 0
// is a single 1 bit.
bool firstSliceOfPicture(std::uint8_t afterHeader)
{
    return (afterHeader & 0x80) != 0;
}

}  // namespace

AccessUnitSplitter::Opening AccessUnitSplitter::openingAt(std::size_t at) const
{
    const std::size_t size = bytes_.size();
    std::size_t one = at;
    while (one < size && bytes_[one] == 0)
        ++one;
    if (one == size)
        return Opening::Unknown;
    if (one - at < 2 || bytes_[one] != 1)
        return Opening::SameUnit;  // the payload goes on inside a NAL unit
    if (one + 1 >= size)
        return Opening::Unknown;
    const int type = nalType(bytes_[one + 1]);
    if (opensUnit(type))
        return Opening::NewUnit;
    if (!hasSliceHeader(type))
        return Opening::SameUnit;
    if (one + 2 >= size)
        return Opening::Unknown;
    return firstSliceOfPicture(bytes_[one + 2]) ? Opening::NewUnit : Opening::SameUnit;
}

void AccessUnitSplitter::learnFrom(Opening opening)
{
    if (opening == Opening::NewUnit)
        confirmations_ = std::min(confirmations_ + 1, kConfirmations);
    else if (opening == Opening::SameUnit)
        confirmations_ = 0;
}

void AccessUnitSplitter::add(std::int64_t packet, const std::uint8_t* data, std::size_t size,
                             const UnitSink& sink)
{
    if (size == 0)
        return;
    payloadStart_ = bytes_.size();
    previousPacket_ = packet_;
    packet_ = packet;
    bytes_.insert(bytes_.end(), data, data + size);
    if (payloadEndedAfterPicture_)
        learnFrom(openingAt(payloadStart_));
    payloadEndedAfterPicture_ = false;

    scan(sink);
    if (unitOpen_ && unitHasPicture_) {
        payloadEndedAfterPicture_ = true;
        if (endsUnitsWithPayloads())
            handOut(bytes_.size(), sink);
    }
    if (unitOpen_ && bytes_.size() - begin_ > kMaxUnitBytes)
        drop();
    compact();
}

void AccessUnitSplitter::finish(const UnitSink& sink)
{
    if (unitOpen_ && unitHasPicture_)
        handOut(bytes_.size(), sink);
    *this = AccessUnitSplitter();
}

std::int64_t AccessUnitSplitter::packetAt(std::size_t offset) const
{
    return offset >= payloadStart_ ? packet_ : previousPacket_;
}

void AccessUnitSplitter::scan(const UnitSink& sink)
{
    const std::size_t size = bytes_.size();
    std::size_t at = std::max(scanned_, begin_);
    for (;;) {
        std::size_t code = at;
        while (code + 2 < size && !(bytes_[code] == 0 && bytes_[code + 1] == 0 && bytes_[code + 2] == 1))
            ++code;
        if (code + 2 >= size) {
            // The last two bytes may begin a start code that the next
            // payload completes.
            scanned_ = std::max(at, size >= 2 ? size - 2 : 0);
            if (!unitOpen_)
                begin_ = std::max(begin_, size >= 3 ? size - 3 : 0);
            return;
        }
        const std::size_t header = code + 3;
        if (header >= size || (hasSliceHeader(nalType(bytes_[header])) && header + 1 >= size)) {
            scanned_ = code;
            if (!unitOpen_)
                begin_ = std::max(begin_, code);
            return;
        }
        // A 4-byte start code's leading zero goes with the unit it opens.
        const std::size_t start = code > begin_ && bytes_[code - 1] == 0 ? code - 1 : code;
        const int type = nalType(bytes_[header]);
        if (!unitOpen_) {
            // Bytes before the first start code belong to no picture.
            begin_ = start;
            unitOpen_ = true;
        } else if (unitHasPicture_ &&
                   (opensUnit(type) || (hasSliceHeader(type) && firstSliceOfPicture(bytes_[header + 1])))) {
            handOut(start, sink);
            unitOpen_ = true;
        }
        if (isSlice(type))
            unitHasPicture_ = true;
        if (unitPacket_ < 0 && type != kDelimiterType && type != kFillerType)
            unitPacket_ = packetAt(start);
        at = header;
    }
}

void AccessUnitSplitter::handOut(std::size_t end, const UnitSink& sink)
{
    if (end > begin_)
        sink(bytes_.data() + begin_, end - begin_, unitPacket_);
    begin_ = end;
    scanned_ = std::max(scanned_, end);
    unitOpen_ = false;
    unitHasPicture_ = false;
    unitPacket_ = -1;
}

void AccessUnitSplitter::drop()
{
    begin_ = scanned_ = bytes_.size();
    unitOpen_ = false;
    unitHasPicture_ = false;
    unitPacket_ = -1;
}

void AccessUnitSplitter::compact()
{
    if (begin_ == 0)
        return;
    bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(begin_));
    scanned_ -= std::min(scanned_, begin_);
    payloadStart_ -= std::min(payloadStart_, begin_);
    begin_ = 0;
}

}  // namespace orvane::decoder
