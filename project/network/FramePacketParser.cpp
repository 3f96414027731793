/*
 * Switches between gathering 128 header bytes and filling a payload buffer of the announced size.
 * space() and commit() both go by inPayload_, so each commit must follow the space() whose bytes
 * it reports.
 */
#include "project/network/FramePacketParser.h"

#include <cstring>

namespace {

constexpr std::size_t kMagicSize = 4;

}  // namespace

FramePacketParser::FramePacketParser() = default;

FramePacketParser::Space FramePacketParser::space()
{
    if (inPayload_)
        return {payload_.data() + payloadFill_, std::size_t(payload_.size()) - payloadFill_};
    return {reinterpret_cast<char*>(headerBytes_) + headerFill_, FramePacketHeader::kSize - headerFill_};
}

FramePacketParser::Result FramePacketParser::commit(std::size_t count)
{
    if (inPayload_) {
        payloadFill_ += count;
        if (payloadFill_ < std::size_t(payload_.size()))
            return Result::Pending;
        // The finished payload stays readable until a later header resizes the buffer.
        inPayload_ = false;
        return Result::PacketReady;
    }
    headerFill_ += count;
    // Drop what cannot begin a header; a magic cut by the end of the bytes
    // received so far waits for the rest.
    std::size_t start = 0;
    while (start + kMagicSize <= headerFill_ && !startsWithFrameMagic(headerBytes_ + start))
        ++start;
    // No magic was found, so the last three bytes are kept as its possible beginning: of 10 bytes,
    // 7 are dropped.
    if (start + kMagicSize > headerFill_)
        start = headerFill_ > kMagicSize - 1 ? headerFill_ - (kMagicSize - 1) : 0;
    if (start > 0) {
        std::memmove(headerBytes_, headerBytes_ + start, headerFill_ - start);
        headerFill_ -= start;
        skipped_ += start;
    }
    if (headerFill_ < FramePacketHeader::kSize)
        return Result::Pending;
    return takeHeader();
}

FramePacketParser::Result FramePacketParser::takeHeader()
{
    // Cleared first, so the search for a header starts afresh after a broken or empty packet too.
    // A header announcing 0 bytes is passed over without a PacketReady.
    headerFill_ = 0;
    std::memcpy(header_.bytes.data(), headerBytes_, FramePacketHeader::kSize);
    swapFramePacketHeader(header_);
    const std::uint32_t size = header_.payloadSize();
    if (size == 0)
        return Result::Pending;
    if (size > kMaxPayloadSize)
        return Result::Broken;
    // Sized only after the limit check, so the value fits an int.
    payload_.resize(int(size));
    payloadFill_ = 0;
    inPayload_ = true;
    return Result::Pending;
}

void FramePacketParser::reset()
{
    headerFill_ = 0;
    payloadFill_ = 0;
    inPayload_ = false;
    skipped_ = 0;
}
