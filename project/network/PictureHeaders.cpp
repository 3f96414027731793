#include "project/network/PictureHeaders.h"

void PictureHeaders::remember(std::int64_t packetNumber, const FramePacketHeader& header)
{
    m_headers[packetNumber] = header;
    while (m_headers.size() > kMaxKept)
        m_headers.erase(m_headers.begin());
}

std::optional<FramePacketHeader> PictureHeaders::take(std::int64_t packetNumber)
{
    const auto found = m_headers.find(packetNumber);
    if (found == m_headers.end())
        return std::nullopt;
    const FramePacketHeader header = found->second;
    // Older packets may still hold pictures to come: B frames leave the
    // decoder after the pictures that follow them in the stream.
    m_headers.erase(found);
    return header;
}
