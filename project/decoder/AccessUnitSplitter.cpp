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

// Slices of a picture, data partitions included.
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

// NAL units that, after the slices of a picture, can only begin the next
// access unit: SEI, parameter sets, delimiters and the prefix and reserved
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
    if (opening == Opening::NewUnit) {
        if (++confirmations_ >= kConfirmations)
            trust_ = Trust::PayloadEnds;
    } else if (opening == Opening::SameUnit && !tellingPayloadFull_) {
        // A shorter payload that did not end its picture: this peer cuts
        // anywhere. A full one going on is what a payload cap does.
        confirmations_ = 0;
    }
}

void AccessUnitSplitter::add(std::int64_t packet, const std::uint8_t* data, std::size_t size,
                             const UnitSink& sink, const CutSink& cut)
{
    if (size == 0)
        return;
    payloadStart_ = bytes_.size();
    previousPacket_ = packet_;
    packet_ = packet;
    bytes_.insert(bytes_.end(), data, data + size);
    if (openingTells_)
        learnFrom(openingAt(payloadStart_));
    openingTells_ = false;

    scan(sink, cut);
    if (stopped_) {
        *this = AccessUnitSplitter();
        return;
    }
    if (unitOpen_ && unitHasPicture_) {
        if (trust_ == Trust::PayloadEnds && size < largestPayload_) {
            handOutAtPayloadEnd(sink);
        } else if (trust_ == Trust::Learning) {
            openingTells_ = true;
            tellingPayloadFull_ = size >= largestPayload_;
        }
    }
    largestPayload_ = std::max(largestPayload_, size);
    if (unitOpen_ && bytes_.size() - begin_ > kMaxUnitBytes)
        forgetUnit(bytes_.size());
    compact();
}

void AccessUnitSplitter::finish(const UnitSink& sink)
{
    if (unitOpen_ && unitHasPicture_)
        handOut(bytes_.size(), sink);
    *this = AccessUnitSplitter();
}

void AccessUnitSplitter::release(const UnitSink& sink)
{
    if (holdsPicture())
        handOutAtPayloadEnd(sink);
    compact();
}

std::int64_t AccessUnitSplitter::packetAt(std::size_t offset) const
{
    return offset >= payloadStart_ ? packet_ : previousPacket_;
}

bool AccessUnitSplitter::holdsData(std::size_t from, std::size_t to) const
{
    return std::any_of(bytes_.begin() + std::ptrdiff_t(from), bytes_.begin() + std::ptrdiff_t(to),
                       [](std::uint8_t byte) { return byte != 0; });
}

void AccessUnitSplitter::scan(const UnitSink& sink, const CutSink& cut)
{
    const std::size_t size = bytes_.size();
    std::size_t at = std::max(scanned_, begin_);
    while (!stopped_) {
        std::size_t code = at;
        while (code + 2 < size && !(bytes_[code] == 0 && bytes_[code + 1] == 0 && bytes_[code + 2] == 1))
            ++code;
        const bool found = code + 2 < size;
        // Bytes other than zeros before the first start code after a unit
        // handed out at a payload end are the rest of one of its NAL units.
        if (!unitOpen_ && proofPending_ && !proofSawNal_ && holdsData(begin_, found ? code : size))
            cutFound(cut);
        if (!found) {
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
        const bool beginsUnit =
            opensUnit(type) || (hasSliceHeader(type) && firstSliceOfPicture(bytes_[header + 1]));
        if (!unitOpen_) {
            if (proofPending_)
                proveWith(type, beginsUnit, cut);
            if (beginsUnit) {
                begin_ = start;
                unitOpen_ = true;
                unitNals_ = 0;
            } else {
                // Part of no unit: the rest of a cut picture, or bytes of a
                // stream joined in the middle of one.
                begin_ = header;
            }
        } else if (unitHasPicture_ && beginsUnit) {
            handOut(start, sink);
            unitOpen_ = true;
        }
        if (unitOpen_) {
            if (isSlice(type))
                unitHasPicture_ = true;
            if (unitPacket_ < 0 && type != kDelimiterType && type != kFillerType)
                unitPacket_ = packetAt(header);
            if (++unitNals_ > kMaxUnitNals)
                forgetUnit(header);
        }
        at = header;
    }
}

void AccessUnitSplitter::proveWith(int type, bool beginsUnit, const CutSink& cut)
{
    if (beginsUnit)
        proofPending_ = false;
    else if (isSlice(type))
        cutFound(cut);  // a later slice or partition of the same picture
    else
        proofSawNal_ = true;  // filler or end of sequence: the next NAL unit tells
}

void AccessUnitSplitter::cutFound(const CutSink& cut)
{
    proofPending_ = false;
    trust_ = Trust::NextUnit;
    if (cut)
        cut();
}

void AccessUnitSplitter::handOut(std::size_t end, const UnitSink& sink)
{
    if (end > begin_)
        sink(bytes_.data() + begin_, end - begin_, unitPacket_);
    forgetUnit(end);
}

void AccessUnitSplitter::handOutAtPayloadEnd(const UnitSink& sink)
{
    // A start code whose NAL unit has not arrived whole waits at scanned_.
    std::size_t end = bytes_.size();
    if (scanned_ + 2 < end && bytes_[scanned_] == 0 && bytes_[scanned_ + 1] == 0 && bytes_[scanned_ + 2] == 1)
        end = scanned_;
    // A NAL unit never ends with a zero byte: trailing zeros belong to the
    // next start code.
    while (end > begin_ && bytes_[end - 1] == 0)
        --end;
    handOut(end, sink);
    proofPending_ = true;
    proofSawNal_ = false;
}

void AccessUnitSplitter::forgetUnit(std::size_t upTo)
{
    begin_ = upTo;
    scanned_ = std::max(scanned_, upTo);
    unitOpen_ = false;
    unitHasPicture_ = false;
    unitNals_ = 0;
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
