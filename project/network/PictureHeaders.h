#pragma once
// The headers of recent H.264 packets by packet number. The decoder answers
// a picture some packets after the one its access unit began in; the frame
// takes that packet's header.

#include "project/network/FramePacketHeader.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

class PictureHeaders {
public:
    // The newest this many headers are kept; older ones are forgotten.
    static constexpr std::size_t kMaxKept = 4096;

    void remember(std::int64_t packetNumber, const FramePacketHeader& header);
    // The header of packet `packetNumber`; none when it is unknown or was
    // forgotten.
    std::optional<FramePacketHeader> find(std::int64_t packetNumber) const;
    // The header of the newest packet remembered; none before the first.
    std::optional<FramePacketHeader> newest() const;
    std::size_t size() const { return headers_.size(); }

private:
    std::map<std::int64_t, FramePacketHeader> headers_;
};
