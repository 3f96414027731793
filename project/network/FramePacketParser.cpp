#include "project/network/FramePacketParser.h"

#include <cstring>

namespace {

constexpr std::size_t kMagicSize = 4;

}  // namespace

FramePacketParser::FramePacketParser() = default;

FramePacketParser::Space FramePacketParser::space()
{
    if (m_inPayload)
        return {m_payload.data() + m_payloadFill, std::size_t(m_payload.size()) - m_payloadFill};
    return {reinterpret_cast<char*>(m_headerBytes) + m_headerFill, FramePacketHeader::kSize - m_headerFill};
}

FramePacketParser::Result FramePacketParser::commit(std::size_t count)
{
    if (m_inPayload) {
        m_payloadFill += count;
        if (m_payloadFill < std::size_t(m_payload.size()))
            return Result::Pending;
        m_inPayload = false;
        return Result::PacketReady;
    }
    m_headerFill += count;
    // Drop what cannot begin a header; a magic cut by the end of the bytes
    // received so far waits for the rest.
    std::size_t start = 0;
    while (start + kMagicSize <= m_headerFill && !startsWithFrameMagic(m_headerBytes + start))
        ++start;
    if (start + kMagicSize > m_headerFill)
        start = m_headerFill > kMagicSize - 1 ? m_headerFill - (kMagicSize - 1) : 0;
    if (start > 0) {
        std::memmove(m_headerBytes, m_headerBytes + start, m_headerFill - start);
        m_headerFill -= start;
    }
    if (m_headerFill < FramePacketHeader::kSize)
        return Result::Pending;
    return takeHeader();
}

FramePacketParser::Result FramePacketParser::takeHeader()
{
    m_headerFill = 0;
    std::memcpy(m_header.bytes.data(), m_headerBytes, FramePacketHeader::kSize);
    swapFramePacketHeader(m_header);
    const std::uint32_t size = m_header.payloadSize();
    if (size == 0)
        return Result::Pending;
    if (size > kMaxPayloadSize)
        return Result::Broken;
    m_payload.resize(int(size));
    m_payloadFill = 0;
    m_inPayload = true;
    return Result::Pending;
}

void FramePacketParser::reset()
{
    m_headerFill = 0;
    m_payloadFill = 0;
    m_inPayload = false;
}
