/*
 * Feeds the parser byte streams built by the sender's own writer and checks which headers and
 * payloads come out. Most tests go through `parseAll`, which cuts a stream into pieces and gathers
 * completed packets from the `feed` callback. The size-limit test uses the other way in: take
 * `space()`, fill it, then `commit()`. Parser state lives on between calls, so a packet may span
 * several pieces, and a test that needs a clean start makes a new parser or calls `reset()`.
 */
#include "project/network/FramePacketParser.h"
#include "tools/framesender/FramePacketWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace fs = orvane::framestream;

namespace {

struct Packet {
    FramePacketHeader header;
    std::string payload;
};

// Everything the parser completes from `stream`, fed in pieces of `piece`
// bytes; `broken` tells whether it stopped at a broken header.
std::vector<Packet> parseAll(const std::string& stream, std::size_t piece, bool* broken = nullptr)
{
    // One parser serves the whole stream, since a header or payload may begin in one piece and end
    // in a later one.
    FramePacketParser parser;
    std::vector<Packet> packets;
    bool ok = true;
    // `piece` must not be zero, or `at` would never advance. The last piece may be short: 10 bytes
    // in pieces of 7 go in as 7 and 3.
    for (std::size_t at = 0; ok && at < stream.size(); at += piece) {
        ok = parser.feed(stream.data() + at, std::min(piece, stream.size() - at),
                         [&](const FramePacketHeader& header, const QByteArray& payload) {
                             packets.push_back({header, payload.toStdString()});
                         });
    }
    if (broken)
        *broken = !ok;
    return packets;
}

// The doubles need more precision than a float has: near 1496318400 floats lie 128 apart, so the
// .25 would be lost. The float values are exact in binary, which lets the tests compare with plain
// equality.
fs::FrameFields sampleFields()
{
    fs::FrameFields fields;
    fields.time = 1496318400.25;
    fields.latitude = 47.3769123456789;
    fields.longitude = -8.5417987654321;
    fields.altitude = 520.5f;
    fields.height = 99.75f;
    fields.roll = 1.5f;
    fields.pitch = -45.25f;
    fields.yaw = 271.0f;
    fields.kind = fs::PayloadKind::Raw;
    fields.width = 640;
    fields.heightPixels = 480;
    fields.cameraName = "CAM 1";
    return fields;
}

std::string packet(const std::string& payload, fs::ByteOrder order = fs::ByteOrder::Little,
                   fs::FrameFields fields = sampleFields())
{
    return fs::framePacket(fields, payload, order);
}

}  // namespace

TEST(FramePacketParser, BothByteOrdersGiveTheSameHeaderBytes)
{
    const auto little = parseAll(packet("abc", fs::ByteOrder::Little), 4096);
    const auto big = parseAll(packet("abc", fs::ByteOrder::Big), 4096);
    ASSERT_EQ(little.size(), 1u);
    ASSERT_EQ(big.size(), 1u);
    // Equality here lets the checks below look at the big-endian packet alone and still cover both
    // orders.
    EXPECT_EQ(little[0].header.bytes, big[0].header.bytes);
    // The fields nobody reads are swapped too: the sender's 1.0f at 16 reads
    // as the receiver's own default.
    const FramePacketHeader defaults;
    for (std::size_t offset : {4, 5, 6, 7, 16, 17, 18, 19, 20, 31})
        EXPECT_EQ(big[0].header.bytes[offset], defaults.bytes[offset]) << offset;

    const FramePacketHeader& h = big[0].header;
    EXPECT_EQ(h.magic(), FramePacketHeader::kMagic);
    EXPECT_EQ(h.time(), 1496318400.25);
    EXPECT_EQ(h.latitude(), 47.3769123456789);
    EXPECT_EQ(h.longitude(), -8.5417987654321);
    EXPECT_EQ(h.altitude(), 520.5f);
    EXPECT_EQ(h.height(), 99.75f);
    EXPECT_EQ(h.roll(), 1.5f);
    EXPECT_EQ(h.pitch(), -45.25f);
    EXPECT_EQ(h.yaw(), 271.0f);
    EXPECT_EQ(h.payloadSize(), 3u);
    EXPECT_EQ(h.kind(), FramePacketHeader::Raw);
    EXPECT_EQ(h.width(), 640);
    EXPECT_EQ(h.pictureHeight(), 480);
    EXPECT_EQ(h.cameraName(), "CAM 1");
    EXPECT_EQ(big[0].payload, "abc");
}

TEST(FramePacketParser, FindsTheNextPacketAfterJunk)
{
    const std::string good = packet("payload");
    std::string badMagic = packet("xyz");
    badMagic[0] = 'X';
    fs::FrameFields empty = sampleFields();
    const std::string zeroSize = packet("", fs::ByteOrder::Big, empty);
    const struct {
        const char* name;
        // The length 9 keeps the NUL inside the string, and the literal is split because `\x00E`
        // would read as a single escape. `EVa` matches three of the magic's four bytes right
        // before a real packet starts, so a false start must not swallow it.
        std::string before;
    } cases[] = {
        {"bad magic", badMagic},
        {"zero size", zeroSize},
        {"stray bytes", std::string("\x01\x02PaV\x00" "EVa", 9)},
        {"bad magic then zero size", badMagic + zeroSize},
        {"a cut packet's tail", good.substr(40)},
    };
    for (const auto& c : cases) {
        for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(4096)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const auto packets = parseAll(c.before + good + good, piece);
            // Only the last two packets are checked, so the junk itself may or may not yield some.
            // The assertion also keeps `size() - 2` from wrapping.
            ASSERT_GE(packets.size(), 2u);
            EXPECT_EQ(packets[packets.size() - 2].payload, "payload");
            EXPECT_EQ(packets.back().payload, "payload");
            EXPECT_EQ(packets.back().header.cameraName(), "CAM 1");
        }
    }
}

TEST(FramePacketParser, PayloadsAbove64MiBBreakTheStream)
{
    const std::uint32_t limit = FramePacketParser::kMaxPayloadSize;
    EXPECT_EQ(limit, 64u << 20);
    // Big-endian order makes the swap matter: `limit + 1` is 0x04000001, which unswapped would
    // read as 0x01000004, well under the limit.
    for (std::uint32_t size : {limit, limit + 1, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        fs::Header header = fs::writeFrameHeader(sampleFields(), size, fs::ByteOrder::Big);
        FramePacketParser parser;
        const FramePacketParser::Space space = parser.space();
        // The copy below writes straight into the parser's buffer, so its room must match the
        // header first.
        ASSERT_EQ(space.size, header.size());
        std::memcpy(space.data, header.data(), header.size());
        const auto result = parser.commit(header.size());
        if (size <= limit) {
            EXPECT_EQ(result, FramePacketParser::Result::Pending);
            EXPECT_EQ(parser.space().size, size);
        } else {
            EXPECT_EQ(result, FramePacketParser::Result::Broken);
            // Afterwards it waits for a header again.
            EXPECT_EQ(parser.space().size, FramePacketHeader::kSize);
        }
    }
}

TEST(FramePacketParser, ResetDropsThePacketInProgress)
{
    const std::string first = packet(std::string(1000, 'a'));
    const std::string second = packet("second");
    FramePacketParser parser;
    std::vector<std::string> payloads;
    const auto collect = [&](const FramePacketHeader&, const QByteArray& payload) {
        payloads.push_back(payload.toStdString());
    };
    // 500 bytes end inside the 1000-byte payload, which is incomplete but not broken, so `feed`
    // still returns true. Without the reset, the second packet would be taken as more of that
    // payload and nothing would be collected.
    ASSERT_TRUE(parser.feed(first.data(), 500, collect));
    parser.reset();
    ASSERT_TRUE(parser.feed(second.data(), second.size(), collect));
    EXPECT_EQ(payloads, std::vector<std::string>{"second"});
}

TEST(FramePacketParser, CameraNameFillsAtMost22Bytes)
{
    const struct {
        std::string sent;
        std::string read;
    } cases[] = {
        {"", ""},
        {"CAM", "CAM"},
        {std::string(21, 'N'), std::string(21, 'N')},
        {std::string(22, 'N'), std::string(22, 'N')},  // no room for a NUL
        {std::string(30, 'N'), std::string(22, 'N')},
    };
    for (const auto& c : cases) {
        fs::FrameFields fields = sampleFields();
        fields.cameraName = c.sent;
        const auto packets = parseAll(packet("p", fs::ByteOrder::Little, fields), 4096);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].header.cameraName(), c.read);
    }
}

TEST(FramePacketHeaderDefaults, AreTheReceiversOwn)
{
    const FramePacketHeader h;
    EXPECT_EQ(h.magic(), FramePacketHeader::kMagic);
    EXPECT_EQ(std::memcmp(h.bytes.data(), "EVaP\x01\xff\xff\x80", 8), 0);
    EXPECT_EQ(h.time(), 0.0);
    float unread;
    std::memcpy(&unread, h.bytes.data() + 16, 4);
    EXPECT_EQ(unread, 1.0f);
    // The default differs from the `Raw` in `sampleFields`, so a header whose kind was never
    // filled in fails the byte-order test.
    EXPECT_EQ(h.kind(), FramePacketHeader::Jpeg);
    EXPECT_EQ(h.payloadSize(), 0u);
    EXPECT_EQ(h.cameraName(), "");
}
