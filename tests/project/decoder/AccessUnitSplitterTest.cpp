#include "project/decoder/AccessUnitSplitter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using orvane::decoder::AccessUnitSplitter;

namespace {

std::string nal(const char* bytes, std::size_t size)
{
    return std::string("\0\0\0\1", 4) + std::string(bytes, size);
}

// Access units as a camera sends them: a delimiter, parameter sets for the
// first, then the slices of one picture. A slice whose header begins with a
// 1 bit is the first of its picture.
const std::string kDelimiter = nal("\x09\x10", 2);
const std::string kParameters = nal("\x67\x42\xc0\x1e\xda", 5) + nal("\x68\xce\x3c\x80", 4);
const std::string kFirstSlice = nal("\x65\x88\x84\x21\xa0", 5);
const std::string kNextFirstSlice = nal("\x41\x9a\x02\x1c\x3f", 5);
const std::string kLaterSlice = nal("\x41\x20\x44\x7e", 4);

std::string unit(int n)
{
    return n == 0 ? kDelimiter + kParameters + kFirstSlice : kDelimiter + kNextFirstSlice + kLaterSlice;
}

const std::string kCut = "<cut>";

struct Out {
    std::string bytes;  // a unit, or kCut
    std::int64_t packet;
    int after;  // payload after which it came out; -1 from finish()
    bool operator==(const Out& o) const { return bytes == o.bytes && packet == o.packet && after == o.after; }
    friend std::ostream& operator<<(std::ostream& out, const Out& o)
    {
        if (o.bytes == kCut)
            return out << "cut found in payload " << o.after;
        return out << o.bytes.size() << " bytes of packet " << o.packet << " after payload " << o.after;
    }
};

std::vector<Out> split(const std::vector<std::string>& payloads)
{
    AccessUnitSplitter splitter;
    std::vector<Out> outs;
    int after = 0;
    const auto sink = [&](const std::uint8_t* data, std::size_t size, std::int64_t packet) {
        outs.push_back({std::string(reinterpret_cast<const char*>(data), size), packet, after});
    };
    const auto cut = [&] { outs.push_back({kCut, -1, after}); };
    for (std::size_t k = 0; k < payloads.size(); ++k, ++after)
        splitter.add(std::int64_t(k), reinterpret_cast<const std::uint8_t*>(payloads[k].data()),
                     payloads[k].size(), sink, cut);
    after = -1;
    splitter.finish(sink);
    return outs;
}

std::vector<std::string> pieces(const std::string& bytes, std::size_t size)
{
    std::vector<std::string> cut;
    for (std::size_t at = 0; at < bytes.size(); at += size)
        cut.push_back(bytes.substr(at, size));
    return cut;
}

// Each unit as a peer with a payload cap sends it: in pieces of `cap`
// bytes, the last one shorter.
std::vector<std::string> capped(const std::vector<std::string>& units, std::size_t cap)
{
    std::vector<std::string> payloads;
    for (const std::string& unit : units) {
        const std::vector<std::string> unitPieces = pieces(unit, cap);
        payloads.insert(payloads.end(), unitPieces.begin(), unitPieces.end());
    }
    return payloads;
}

struct Case {
    const char* name;
    std::vector<std::string> payloads;
    std::vector<Out> units;
};

std::vector<Case> cases()
{
    const std::string u0 = unit(0), u1 = unit(1), u2 = unit(1), u3 = unit(1);
    std::string all;
    for (int n = 0; n < 6; ++n)
        all += unit(n);
    std::vector<Out> piecesOut;
    std::size_t at = 0;
    for (int n = 0; n < 6; ++n) {
        const std::size_t next = at + unit(n).size();
        // A unit is whole once the kind of the next one's delimiter is in
        // (the fifth byte of its NAL unit). Pieces of one size are what a
        // payload cap makes: twice a piece happens to end where a unit
        // ends, so the last unit ends with the last, shorter piece. Its
        // packet holds the header of its first NAL unit after the
        // delimiter.
        piecesOut.push_back({unit(n), std::int64_t((at + kDelimiter.size() + 4) / 5),
                             n < 5 ? int((next + 4) / 5) : int((next - 1) / 5)});
        at = next;
    }
    // A picture larger than any payload before it, cut at that size by a
    // peer with a payload cap.
    const std::string big = kDelimiter + nal("\x41\x9a\x02", 3) + std::string(u0.size(), '\x5a');
    const std::string filler = nal("\x0c\xff\xff\x80", 4);
    return {
        {"unit per payload: waits until payload ends are seen to end units, then answers at once",
         {u0, u1, u2, u3},
         {{u0, 0, 1}, {u1, 1, 2}, {u2, 2, 2}, {u3, 3, 3}}},
        {"delimiter at the end of each payload goes with the next unit",
         {u0 + kDelimiter, u1.substr(kDelimiter.size()) + kDelimiter, u2.substr(kDelimiter.size())},
         {{u0, 0, 0}, {u1, 1, 1}, {u2, 2, -1}}},
        {"several units in one payload: all but the last at once",
         {u0 + u1 + u2, u3},
         {{u0, 0, 0}, {u1, 0, 0}, {u2, 0, 1}, {u3, 1, -1}}},
        {"bytes before the first start code are no part of a unit",
         {std::string("\xff\x17junk\x01", 7) + u0, u1},
         {{u0, 0, 1}, {u1, 1, -1}}},
        {"a delimiter alone is no unit", {u0, kDelimiter}, {{u0, 0, 1}}},
        {"cut anywhere into pieces of one size: every unit whole, only a shorter piece ends one",
         pieces(all, 5), piecesOut},
        {"a payload going on with the picture it ended is a cut: said before anything else, the rest of the "
         "picture dropped, and units wait for the next one from then on",
         {u0, u1, u2, kDelimiter + kNextFirstSlice, kLaterSlice + u1, u2, u3},
         {{u0, 0, 1},
          {u1, 1, 2},
          {u2, 2, 2},
          {kDelimiter + kNextFirstSlice, 3, 3},
          {kCut, -1, 4},
          {u1, 4, 5},
          {u2, 5, 6},
          {u3, 6, -1}}},
        {"a payload that goes on inside a NAL unit is a cut",
         {u0, u1, u2, u3.substr(0, u3.size() - 2), u3.substr(u3.size() - 2) + u1},
         {{u0, 0, 1}, {u1, 1, 2}, {u2, 2, 2}, {u3.substr(0, u3.size() - 2), 3, 3}, {kCut, -1, 4}, {u1, 4, -1}}},
        {"a payload as large as the largest before it may have been cut at a cap: its picture waits",
         {u0, u1, u2, big.substr(0, u0.size()), big.substr(u0.size()), u3},
         {{u0, 0, 1}, {u1, 1, 2}, {u2, 2, 2}, {big, 3, 4}, {u3, 5, 5}}},
        {"capped payloads: the short payload that ends a picture after full ones ends its unit, once two "
         "have been seen to",
         capped({u0, u1, u2, u3}, 10),
         {{u0, 1, 4}, {u1, 5, 7}, {u2, 8, 9}, {u3, 11, 12}}},
        {"a filler after a unit leaves its proof to the next NAL unit",
         {u0, u1, u2, filler + u3},
         {{u0, 0, 1}, {u1, 1, 2}, {u2, 2, 2}, {u3, 3, 3}}},
        {"zeros at a payload end begin the next start code",
         {u0, u1, u2 + std::string(2, '\0'), u3.substr(2)},
         {{u0, 0, 1}, {u1, 1, 2}, {u2, 2, 2}, {u3, 3, 3}}},
    };
}

}  // namespace

TEST(AccessUnitSplitter, AnswersEachUnitAsSoonAsItIsWhole)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split(c.payloads), c.units);
    }
}

// Streams without delimiters: a unit ends where a NAL unit that can only
// begin the next one follows its picture.
TEST(AccessUnitSplitter, EndsUnitsWithoutDelimiters)
{
    const std::string sps = nal("\x67\x42\xc0\x1e\xda", 5);
    const std::string pps = nal("\x68\xce\x3c\x80", 4);
    const std::string sei = nal("\x06\x05\x01\xff\x80", 5);
    const std::string picture = sps + pps + kFirstSlice + nal("\x65\x20\x44\x7e", 4);
    const struct {
        const char* name;
        std::string next;
        bool endsPicture;
    } rules[] = {
        {"SPS", sps + pps + kFirstSlice, true},
        {"PPS", pps + kNextFirstSlice, true},
        {"SEI", sei + kNextFirstSlice, true},
        {"first_mb_in_slice 0 after slices of another picture", kNextFirstSlice + kLaterSlice, true},
        {"a later slice of the same picture", kLaterSlice, false},
    };
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.name);
        std::vector<std::string> units;
        for (const Out& out : split(pieces(picture + rule.next, 5)))
            units.push_back(out.bytes);
        const std::vector<std::string> expected =
            rule.endsPicture ? std::vector<std::string>{picture, rule.next} : std::vector<std::string>{picture + rule.next};
        EXPECT_EQ(units, expected);
    }
}

TEST(AccessUnitSplitter, DropsAUnitThatNeverEnds)
{
    AccessUnitSplitter splitter;
    std::vector<std::string> units;
    const auto sink = [&](const std::uint8_t* data, std::size_t size, std::int64_t) {
        units.emplace_back(reinterpret_cast<const char*>(data), size);
    };
    const std::string start = kDelimiter + std::string("\0\0\1\x06", 4);
    splitter.add(0, reinterpret_cast<const std::uint8_t*>(start.data()), start.size(), sink);
    const std::string sei(std::size_t(1) << 20, '\x55');
    for (std::size_t k = 0; k <= AccessUnitSplitter::kMaxUnitBytes >> 20; ++k)
        splitter.add(std::int64_t(k + 1), reinterpret_cast<const std::uint8_t*>(sei.data()), sei.size(), sink);
    const std::string u = unit(0) + unit(1);
    splitter.add(100, reinterpret_cast<const std::uint8_t*>(u.data()), u.size(), sink);
    splitter.finish(sink);
    // Kept, the endless unit would lead the first picture after it.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_TRUE(units[0] == unit(0)) << "the first unit after the flood has " << units[0].size() << " bytes";
    EXPECT_TRUE(units[1] == unit(1));
}

// A delimiter, a first slice and ever more slices of the same picture: the
// decoder would spend seconds on such a unit in one call. It is dropped, and
// the stream after it is split as ever.
TEST(AccessUnitSplitter, DropsAUnitOfTooManyNalUnits)
{
    std::string flood = kDelimiter + kNextFirstSlice;
    for (int k = 0; k < AccessUnitSplitter::kMaxUnitNals; ++k)
        flood += kLaterSlice;
    std::vector<std::size_t> sizes;
    for (const Out& out : split({unit(0), flood, unit(1), unit(1)}))
        sizes.push_back(out.bytes.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{unit(0).size(), unit(1).size(), unit(1).size()}));
}
