#include "project/network/PictureHeaders.h"

void PictureHeaders::remember(std::int64_t packetNumber, const FramePacketHeader& header)
{
    m_headers[packetNumber] = header;
    while (m_headers.size() > kMaxKept)
        m_headers.erase(m_headers.begin());
}

std::optional<FramePacketHeader> PictureHeaders::find(std::int64_t packetNumber) const
{
    // Kept after use: a packet may hold several access units whose pictures
    // leave the decoder in different calls, and B frames leave it after the
    // pictures that follow them in the stream.
    const auto found = m_headers.find(packetNumber);
    if (found == m_headers.end())
        return std::nullopt;
    return found->second;
}

std::optional<FramePacketHeader> PictureHeaders::newest() const
{
    if (m_headers.empty())
        return std::nullopt;
    return m_headers.rbegin()->second;
}
