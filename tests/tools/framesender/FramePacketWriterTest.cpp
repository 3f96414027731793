/*
 * Pins down the bytes of the frame header and of a whole packet. The writer gets one fixed set of
 * sample fields, and its result is checked both directly at byte offsets and through the separate
 * test reader. The header test runs once for each byte order.
 */
#include "tests/tools/framesender/PacketReader.h"
#include "tools/framesender/FramePacketWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvane::framestream;
using orvane::test::readHeader;
using orvane::test::wireValue;

namespace {

FrameFields sampleFields()
{
    FrameFields f;
    f.time = 1700000000.125;
    f.latitude = -33.8688197;
    f.longitude = 151.2092955;
    f.altitude = 58.5f;
    f.height = 42.25f;
    f.roll = 1.5f;
    f.pitch = -87.75f;
    f.yaw = 271.125f;
    f.kind = PayloadKind::Raw;
    f.width = 1280;
    f.heightPixels = 720;
    f.cameraName = "CAM 1";
    return f;
}

std::string asString(const Header& header)
{
    return std::string(reinterpret_cast<const char*>(header.data()), header.size());
}

bool allZero(const std::string& bytes, std::size_t from, std::size_t to)
{
    // The range is half open. When only NULs follow `from`, the search gives npos, which is larger
    // than any `to` used here, so that passes too.
    return bytes.find_first_not_of('\0', from) >= to;
}

}  // namespace

class FramePacketWriterOrder : public ::testing::TestWithParam<ByteOrder> {};

TEST_P(FramePacketWriterOrder, PutsEveryFieldAtItsOffsetInTheChosenOrder)
{
    const bool big = GetParam() == ByteOrder::Big;
    // The payload size is that of a raw 1280 x 720 picture at 3 bytes per pixel: 2764800.
    const std::string bytes = asString(writeFrameHeader(sampleFields(), 2764800, GetParam()));
    ASSERT_EQ(bytes.size(), 128u);
    // The magic is the number 0x50615645: its bytes spell PaVE with the highest first and EVaP
    // with the lowest first.
    EXPECT_EQ(bytes.substr(0, 4), big ? "PaVE" : "EVaP");
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x01\xff\xff\x80", 4)) << "never swapped";
    EXPECT_EQ(wireValue<float>(bytes, 16, big), 1.0f);

    const auto r = readHeader(bytes);
    EXPECT_EQ(r.magic, 0x50615645u);
    EXPECT_EQ(r.time, 1700000000.125);
    EXPECT_EQ(r.latitude, -33.8688197);
    EXPECT_EQ(r.longitude, 151.2092955);
    EXPECT_EQ(r.altitude, 58.5f);
    EXPECT_EQ(r.height, 42.25f);
    EXPECT_EQ(r.roll, 1.5f);
    EXPECT_EQ(r.pitch, -87.75f);
    EXPECT_EQ(r.yaw, 271.125f);
    EXPECT_EQ(r.payloadSize, 2764800u);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.heightPixels, 720);
    EXPECT_EQ(r.cameraName, "CAM 1");

    // The gaps between the fields must be zero. The name starts at 106 and takes 5 bytes here, so
    // its padding starts at 111.
    EXPECT_TRUE(allZero(bytes, 20, 32));
    EXPECT_TRUE(allZero(bytes, 56, 80));
    EXPECT_TRUE(allZero(bytes, 97, 102));
    EXPECT_TRUE(allZero(bytes, 111, 128)) << "the name is padded with NULs";
}

INSTANTIATE_TEST_SUITE_P(BothOrders, FramePacketWriterOrder,
                         ::testing::Values(ByteOrder::Little, ByteOrder::Big));

TEST(FramePacketWriter, CameraNameFillsAtMostTheTwentyTwoBytesOfItsField)
{
    struct Case {
        std::string name;
        std::string field;
    };
    // Lengths 0, 21, 22 and 26: a name of exactly 22 bytes leaves no room for a closing NUL, and a
    // longer one is cut.
    const Case cases[] = {
        {"", std::string(22, '\0')},
        {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRSTU" + std::string(1, '\0')},
        {"ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRSTUV"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUV"},
    };
    for (const Case& c : cases) {
        FrameFields fields = sampleFields();
        fields.cameraName = c.name;
        const std::string bytes = asString(writeFrameHeader(fields, 1, ByteOrder::Little));
        EXPECT_EQ(bytes.substr(106), c.field) << "name " << c.name;
    }
}

TEST(FramePacketWriter, PacketIsTheHeaderFollowedByThePayload)
{
    // The length is given because the payload holds a NUL, at which a plain C string would end
    // after two bytes.
    const std::string payload("\xff\xd8\x00jpeg", 7);
    const std::string packet = framePacket(sampleFields(), payload, ByteOrder::Big);
    ASSERT_EQ(packet.size(), 128u + payload.size());
    EXPECT_EQ(readHeader(packet).payloadSize, payload.size());
    EXPECT_EQ(packet.substr(128), payload);
}
