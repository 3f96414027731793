#include "project/network/PictureHeaders.h"

void PictureHeaders::remember(std::int64_t packetNumber, const FramePacketHeader& header)
{
    headers_[packetNumber] = header;
    while (headers_.size() > kMaxKept)
        headers_.erase(headers_.begin());
}

std::optional<FramePacketHeader> PictureHeaders::find(std::int64_t packetNumber) const
{
    // Kept after use: a packet may hold several access units whose pictures
    // leave the decoder in different calls, and B frames leave it after the
    // pictures that follow them in the stream.
    const auto found = headers_.find(packetNumber);
    if (found == headers_.end())
        return std::nullopt;
    return found->second;
}

std::optional<FramePacketHeader> PictureHeaders::newest() const
{
    if (headers_.empty())
        return std::nullopt;
    return headers_.rbegin()->second;
}
