#include "project/decoder/StreamOrigins.h"

namespace orvane::decoder {

void StreamOrigins::mark(std::uint64_t offset, std::int64_t number)
{
    while (!m_marks.empty() && m_marks.back().offset >= offset)
        m_marks.pop_back();
    m_marks.push_back({offset, number});
}

std::int64_t StreamOrigins::packetAt(std::uint64_t offset) const
{
    // Searched from the back: the byte asked for is nearly always recent.
    for (auto it = m_marks.rbegin(); it != m_marks.rend(); ++it) {
        if (it->offset <= offset)
            return it->number;
    }
    return -1;
}

void StreamOrigins::forgetBefore(std::uint64_t offset)
{
    while (m_marks.size() > 1 && m_marks[1].offset <= offset)
        m_marks.pop_front();
}

}  // namespace orvane::decoder
