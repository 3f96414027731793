#pragma once
// Cuts the live stream into packets: a header, found by its magic number in
// either byte order, then as many payload bytes as it announces. A pure unit
// over bytes: the caller writes received bytes straight into space() (the
// payload buffer itself once a header is in, so a large picture is never
// copied on the way) and reports them with commit().

#include "project/network/FramePacketHeader.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

class FramePacketParser {
public:
    // Larger payloads come only from a broken header: the connection it came
    // on cannot be trusted to be in step any more.
    static constexpr std::uint32_t kMaxPayloadSize = std::uint32_t(64) << 20;

    enum class Result {
        Pending,      // more bytes are needed
        PacketReady,  // header() and payload() hold a whole packet
        Broken,       // a header announced more than kMaxPayloadSize
    };

    struct Space {
        char* data;
        std::size_t size;  // never 0
    };

    FramePacketParser();

    // Where the next received bytes go, and at most how many.
    Space space();
    // `count` bytes (at most space().size) were written to space().data.
    // After PacketReady or Broken the parser waits for the next header.
    Result commit(std::size_t count);

    // Copies `size` bytes in through space() and commit(), calling
    // onPacket(header, payload) for every packet completed; stops at the
    // first broken header and answers false.
    template <typename OnPacket>
    bool feed(const char* data, std::size_t size, OnPacket&& onPacket);

    // The last completed packet's header, in host byte order.
    const FramePacketHeader& header() const { return header_; }
    const QByteArray& payload() const { return payload_; }
    // Bytes dropped since the last reset because no header could begin
    // with them: what a peer that sends something else than the stream
    // (an HTTP server, noise) leaves behind.
    std::uint64_t skipped() const { return skipped_; }
    // A header came and its payload is still being received.
    bool inPacket() const { return inPayload_; }

    // Forgets a packet in progress (a connection that dropped) and the
    // bytes skipped.
    void reset();

private:
    Result takeHeader();

    FramePacketHeader header_;
    // Header bytes gathered so far; while they do not begin with the magic
    // they are scanned for it.
    unsigned char headerBytes_[FramePacketHeader::kSize];
    std::size_t headerFill_ = 0;
    QByteArray payload_;
    std::size_t payloadFill_ = 0;
    bool inPayload_ = false;
    std::uint64_t skipped_ = 0;
};

template <typename OnPacket>
bool FramePacketParser::feed(const char* data, std::size_t size, OnPacket&& onPacket)
{
    while (size > 0) {
        const Space target = space();
        const std::size_t count = size < target.size ? size : target.size;
        std::copy(data, data + count, target.data);
        data += count;
        size -= count;
        switch (commit(count)) {
        case Result::PacketReady:
            onPacket(header_, payload_);
            break;
        case Result::Broken:
            return false;
        case Result::Pending:
            break;
        }
    }
    return true;
}
