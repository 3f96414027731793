#pragma once
// Cuts the H.264 Annex-B bytes of the network stream into access units, one
// coded picture each.
//
// A unit is whole when the next one begins: a delimiter, a parameter set, an
// SEI message or the first slice of the next picture follows its picture.
// A peer that ends every payload with a whole unit lets a unit go at the end
// of its payload instead, without waiting a picture for the next one. That
// habit is learnt from the stream (payloads after a picture that begin a new
// unit), and each payload end taken as a unit end must be proven by the
// bytes that follow it. A payload as large as the largest one before it is
// never taken as a unit end: a peer with a payload cap cuts exactly there.
// Such a peer ends each picture with a shorter payload, so while the habit
// is learnt, full payloads that go on with their picture do not count
// against it.
//
// When the bytes after a unit handed out at a payload end go on with its
// picture, the unit was only the first part of it: that is reported, the
// rest of the picture is dropped up to the next unit's first NAL unit, and
// from then on units of this stream wait for the next one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvane::decoder {

class AccessUnitSplitter {
public:
    // data, size: one access unit (valid only during the call); packet: the
    // number of the payload that carried the header of its first NAL unit
    // other than a delimiter or filler.
    using UnitSink = std::function<void(const std::uint8_t* data, std::size_t size, std::int64_t packet)>;
    // The unit last handed out, at the end of a payload, was cut there: it
    // held only the first part of its picture.
    using CutSink = std::function<void()>;

    // A unit still without its end after this many bytes is not H.264; it
    // is dropped.
    static constexpr std::size_t kMaxUnitBytes = std::size_t(64) << 20;
    // Nor is one of more NAL units than a 1080p picture has macroblocks:
    // the decoder would spend seconds on it in one call that nothing can
    // stop.
    static constexpr int kMaxUnitNals = 8192;
    // Payloads that must begin a new unit right after one that ended with a
    // picture before payload ends count as unit ends.
    static constexpr int kConfirmations = 2;

    // Adds payload number `packet` and hands every unit that became whole
    // to `sink`, in stream order; a cut found in the new bytes goes to `cut`
    // before any of them.
    void add(std::int64_t packet, const std::uint8_t* data, std::size_t size, const UnitSink& sink,
             const CutSink& cut = CutSink());
    // The stream ended: hands the unit in progress to `sink` when it holds a
    // picture, and starts afresh (forgetting what was learnt of the peer).
    void finish(const UnitSink& sink);
    // Called by a sink: add() hands out no further unit, drops the rest of
    // the bytes and starts afresh, as finish() does.
    void stop() { stopped_ = true; }
    // The stream went quiet: hands the unit in progress to `sink` when it
    // holds a picture, as at a payload end (the bytes that follow, if any,
    // prove it whole or cut), keeping what was learnt of the peer.
    void release(const UnitSink& sink);
    // Whether a unit with a picture waits for its end.
    bool holdsPicture() const { return unitOpen_ && unitHasPicture_; }

private:
    enum class Opening { Unknown, NewUnit, SameUnit };
    // What ends a unit: learning whether payload ends do, payload ends
    // (each proven by the next bytes), or only the next unit's beginning.
    enum class Trust { Learning, PayloadEnds, NextUnit };

    // How the bytes from `at` on open, read as the first bytes after a unit
    // with a picture.
    Opening openingAt(std::size_t at) const;
    void learnFrom(Opening opening);
    void scan(const UnitSink& sink, const CutSink& cut);
    // Settles the proof of the unit handed out last with the first NAL unit
    // after it.
    void proveWith(int type, bool beginsUnit, const CutSink& cut);
    void cutFound(const CutSink& cut);
    bool holdsData(std::size_t from, std::size_t to) const;
    // The payload that brought the byte at `offset`: the current one or the
    // one before.
    std::int64_t packetAt(std::size_t offset) const;
    void handOut(std::size_t end, const UnitSink& sink);
    // Hands the unit in progress out at the payload's end; zero bytes at the
    // end may begin the next start code and stay.
    void handOutAtPayloadEnd(const UnitSink& sink);
    // Ends the unit in progress, handed out or dropped: the bytes up to
    // `upTo` are done with.
    void forgetUnit(std::size_t upTo);
    void compact();

    std::vector<std::uint8_t> bytes_;
    // The unit in progress begins at begin_; bytes from scanned_ on have
    // not been looked at for start codes yet.
    std::size_t begin_ = 0;
    std::size_t scanned_ = 0;
    // A NAL unit that can begin an access unit has opened the unit in
    // progress; bytes before it are no part of any unit.
    bool unitOpen_ = false;
    bool unitHasPicture_ = false;
    int unitNals_ = 0;
    std::int64_t unitPacket_ = -1;
    std::size_t payloadStart_ = 0;
    std::int64_t packet_ = -1;
    std::int64_t previousPacket_ = -1;

    Trust trust_ = Trust::Learning;
    int confirmations_ = 0;
    std::size_t largestPayload_ = 0;
    // Learning: the previous payload ended right after a picture, so the
    // new payload's opening tells whether it ended a unit.
    bool openingTells_ = false;
    // That payload was as large as any before it: a payload cap may have
    // cut it.
    bool tellingPayloadFull_ = false;
    // The unit handed out at the last payload end waits for the first NAL
    // unit after it to prove it whole; a NAL unit that neither begins nor
    // continues a picture (filler, end of sequence) leaves it waiting.
    bool proofPending_ = false;
    bool proofSawNal_ = false;
    bool stopped_ = false;
};

}  // namespace orvane::decoder
