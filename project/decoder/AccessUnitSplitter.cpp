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
    const std::size_t size = m_bytes.size();
    std::size_t one = at;
    while (one < size && m_bytes[one] == 0)
        ++one;
    if (one == size)
        return Opening::Unknown;
    if (one - at < 2 || m_bytes[one] != 1)
        return Opening::SameUnit;  // the payload goes on inside a NAL unit
    if (one + 1 >= size)
        return Opening::Unknown;
    const int type = nalType(m_bytes[one + 1]);
    if (opensUnit(type))
        return Opening::NewUnit;
    if (!hasSliceHeader(type))
        return Opening::SameUnit;
    if (one + 2 >= size)
        return Opening::Unknown;
    return firstSliceOfPicture(m_bytes[one + 2]) ? Opening::NewUnit : Opening::SameUnit;
}

void AccessUnitSplitter::learnFrom(Opening opening)
{
    if (opening == Opening::NewUnit)
        m_confirmations = std::min(m_confirmations + 1, kConfirmations);
    else if (opening == Opening::SameUnit)
        m_confirmations = 0;
}

void AccessUnitSplitter::add(std::int64_t packet, const std::uint8_t* data, std::size_t size,
                             const UnitSink& sink)
{
    if (size == 0)
        return;
    m_payloadStart = m_bytes.size();
    m_previousPacket = m_packet;
    m_packet = packet;
    m_bytes.insert(m_bytes.end(), data, data + size);
    if (m_payloadEndedAfterPicture)
        learnFrom(openingAt(m_payloadStart));
    m_payloadEndedAfterPicture = false;

    scan(sink);
    if (m_unitOpen && m_unitHasPicture) {
        m_payloadEndedAfterPicture = true;
        if (endsUnitsWithPayloads())
            handOut(m_bytes.size(), sink);
    }
    if (m_unitOpen && m_bytes.size() - m_begin > kMaxUnitBytes)
        drop();
    compact();
}

void AccessUnitSplitter::finish(const UnitSink& sink)
{
    if (m_unitOpen && m_unitHasPicture)
        handOut(m_bytes.size(), sink);
    *this = AccessUnitSplitter();
}

std::int64_t AccessUnitSplitter::packetAt(std::size_t offset) const
{
    return offset >= m_payloadStart ? m_packet : m_previousPacket;
}

void AccessUnitSplitter::scan(const UnitSink& sink)
{
    const std::size_t size = m_bytes.size();
    std::size_t at = std::max(m_scanned, m_begin);
    for (;;) {
        std::size_t code = at;
        while (code + 2 < size && !(m_bytes[code] == 0 && m_bytes[code + 1] == 0 && m_bytes[code + 2] == 1))
            ++code;
        if (code + 2 >= size) {
            // The last two bytes may begin a start code that the next
            // payload completes.
            m_scanned = std::max(at, size >= 2 ? size - 2 : 0);
            if (!m_unitOpen)
                m_begin = std::max(m_begin, size >= 3 ? size - 3 : 0);
            return;
        }
        const std::size_t header = code + 3;
        if (header >= size || (hasSliceHeader(nalType(m_bytes[header])) && header + 1 >= size)) {
            m_scanned = code;
            if (!m_unitOpen)
                m_begin = std::max(m_begin, code);
            return;
        }
        // A 4-byte start code's leading zero goes with the unit it opens.
        const std::size_t start = code > m_begin && m_bytes[code - 1] == 0 ? code - 1 : code;
        const int type = nalType(m_bytes[header]);
        if (!m_unitOpen) {
            // Bytes before the first start code belong to no picture.
            m_begin = start;
            m_unitOpen = true;
        } else if (m_unitHasPicture &&
                   (opensUnit(type) || (hasSliceHeader(type) && firstSliceOfPicture(m_bytes[header + 1])))) {
            handOut(start, sink);
            m_unitOpen = true;
        }
        if (isSlice(type))
            m_unitHasPicture = true;
        if (m_unitPacket < 0 && type != kDelimiterType && type != kFillerType)
            m_unitPacket = packetAt(start);
        at = header;
    }
}

void AccessUnitSplitter::handOut(std::size_t end, const UnitSink& sink)
{
    if (end > m_begin)
        sink(m_bytes.data() + m_begin, end - m_begin, m_unitPacket);
    m_begin = end;
    m_scanned = std::max(m_scanned, end);
    m_unitOpen = false;
    m_unitHasPicture = false;
    m_unitPacket = -1;
}

void AccessUnitSplitter::drop()
{
    m_begin = m_scanned = m_bytes.size();
    m_unitOpen = false;
    m_unitHasPicture = false;
    m_unitPacket = -1;
}

void AccessUnitSplitter::compact()
{
    if (m_begin == 0)
        return;
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + std::ptrdiff_t(m_begin));
    m_scanned -= std::min(m_scanned, m_begin);
    m_payloadStart -= std::min(m_payloadStart, m_begin);
    m_begin = 0;
}

}  // namespace orvane::decoder
