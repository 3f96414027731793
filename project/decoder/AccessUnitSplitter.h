#pragma once
// Cuts the H.264 Annex-B bytes of the network stream into access units, one
// coded picture each, as soon as each one is known to be whole, so the
// decoder never waits for the next picture to learn that one has ended.
//
// A unit is whole when the next one begins (a delimiter, a parameter set, an
// SEI message or the first slice of the next picture follows its picture)
// or, for a peer that ends every payload with a whole unit, at the end of
// the payload. That habit is learnt from the stream: a payload that ended
// with a picture and was followed by one that begins a new unit confirms it;
// a payload that goes on with the same picture (or in the middle of a NAL
// unit) ends it. Until it is confirmed, a unit waits for the next one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvane::decoder {

class AccessUnitSplitter {
public:
    // data, size: one whole access unit (valid only during the call);
    // packet: the number of the payload in which its first NAL unit other
    // than a delimiter or filler began.
    using UnitSink = std::function<void(const std::uint8_t* data, std::size_t size, std::int64_t packet)>;

    // A unit still without its end after this many bytes is not H.264; it
    // is dropped.
    static constexpr std::size_t kMaxUnitBytes = std::size_t(64) << 20;
    // Payloads that must begin a new unit right after one that ended with a
    // picture before payload ends count as unit ends.
    static constexpr int kConfirmations = 2;

    // Adds payload number `packet` and hands every unit that became whole
    // to `sink`, in stream order.
    void add(std::int64_t packet, const std::uint8_t* data, std::size_t size, const UnitSink& sink);
    // The stream ended: hands the unit in progress to `sink` when it holds
    // a picture, and starts afresh (forgetting what was learnt of the peer).
    void finish(const UnitSink& sink);

    // Whether payload ends are taken as unit ends.
    bool endsUnitsWithPayloads() const { return confirmations_ >= kConfirmations; }

private:
    enum class Opening { Unknown, NewUnit, SameUnit };

    // How the bytes from `at` on open, read as the first bytes after a unit
    // with a picture.
    Opening openingAt(std::size_t at) const;
    void learnFrom(Opening opening);
    void scan(const UnitSink& sink);
    // The payload that brought the byte at `offset`: the current one or,
    // for the few bytes of a NAL start scanned late, the one before.
    std::int64_t packetAt(std::size_t offset) const;
    void handOut(std::size_t end, const UnitSink& sink);
    void drop();
    void compact();

    std::vector<std::uint8_t> bytes_;
    // The unit in progress begins at begin_; bytes from scanned_ on have
    // not been looked at for start codes yet.
    std::size_t begin_ = 0;
    std::size_t scanned_ = 0;
    // A start code has opened the unit in progress; bytes before the first
    // one are no part of any unit.
    bool unitOpen_ = false;
    bool unitHasPicture_ = false;
    std::int64_t unitPacket_ = -1;
    // The previous payload ended right after a picture (held back or
    // handed out): the next payload's opening tells whether it ended a unit.
    bool payloadEndedAfterPicture_ = false;
    std::size_t payloadStart_ = 0;
    std::int64_t packet_ = -1;
    std::int64_t previousPacket_ = -1;
    int confirmations_ = 0;
};

}  // namespace orvane::decoder
