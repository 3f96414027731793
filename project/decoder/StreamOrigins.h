#pragma once
// Remembers which network packet each byte of the H.264 stream arrived in, so
// a parsed access unit (and the picture decoded from it) can be paired with
// the header of the packet in which it began. Offsets count every byte ever
// handed to the stream, so they never move when buffers are compacted.

#include <cstdint>
#include <deque>

namespace orvane::decoder {

class StreamOrigins {
public:
    // Bytes from `offset` on belong to packet `number`. Marks at or after
    // `offset` are replaced: bytes held back from an earlier packet are
    // claimed by the packet that follows them.
    void mark(std::uint64_t offset, std::int64_t number);

    // The packet holding the byte at `offset`; -1 when no mark precedes it.
    std::int64_t packetAt(std::uint64_t offset) const;

    // Forgets marks that only cover bytes before `offset`.
    void forgetBefore(std::uint64_t offset);

    std::size_t size() const { return m_marks.size(); }

private:
    struct Mark {
        std::uint64_t offset;
        std::int64_t number;
    };
    std::deque<Mark> m_marks;
};

}  // namespace orvane::decoder
