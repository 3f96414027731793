// Engine mosaic tiles turned into pictures for the 2D map: the alpha rule on
// four-channel tiles, grey and three-channel tiles drawn opaque, other
// pictures left out.

#include "visualizer/map2d/EngineTilePicture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct AlphaCase {
    unsigned char b, g, r, a;
    QRgb expected;  // premultiplied ARGB as QImage stores it
};

TEST(EngineTilePicture, EveryPixelBecomesOpaqueOrTransparent)
{
    const std::vector<AlphaCase> cases = {
        {10, 20, 30, 255, 0xFF1E140Au},
        {10, 20, 30, 1, 0xFF1E140Au},  // alpha 1 is drawn fully opaque
        {10, 20, 30, 128, 0xFF1E140Au},
        {10, 20, 30, 0, 0x00000000u},  // alpha 0 is not drawn at all
        {0, 0, 0, 0, 0x00000000u},
    };
    std::vector<unsigned char> bytes;
    for (const AlphaCase& c : cases)
        bytes.insert(bytes.end(), {c.b, c.g, c.r, c.a});
    const Tarnel::GImage tile(static_cast<int>(cases.size()), 1, 24, bytes.data());

    QImage picture;
    ASSERT_TRUE(engineTilePicture(tile, picture));
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(picture.size(), QSize(static_cast<int>(cases.size()), 1));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(picture.pixel(static_cast<int>(i), 0), cases[i].expected) << "pixel " << i;
    // The engine's picture stays as it was.
    EXPECT_EQ(tile.data[7], 1);
}

TEST(EngineTilePicture, GreyAndThreeChannelTilesAreOpaque)
{
    const unsigned char grey[] = {0, 77, 255};
    QImage picture;
    ASSERT_TRUE(engineTilePicture(Tarnel::GImage(3, 1, 0, grey), picture));
    EXPECT_EQ(picture.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(picture.pixel(1, 0), 0xFF4D4D4Du);
    EXPECT_EQ(picture.pixel(2, 0), 0xFFFFFFFFu);

    // Blue, green, red in memory, like the four-channel tiles.
    const unsigned char bgr[] = {1, 2, 3, 200, 100, 0};
    ASSERT_TRUE(engineTilePicture(Tarnel::GImage(2, 1, 16, bgr), picture));
    EXPECT_EQ(picture.pixel(0, 0), 0xFF030201u);
    EXPECT_EQ(picture.pixel(1, 0), 0xFF0064C8u);
}

TEST(EngineTilePicture, OtherPicturesAreNotDrawn)
{
    const unsigned short wide[4] = {1, 2, 3, 4};
    const struct {
        int type;
        const char* what;
    } others[] = {{2, "16-bit grey"}, {8, "two channels"}, {26, "16-bit, four channels"}, {6, "doubles"}};
    for (const auto& other : others) {
        QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
        picture.fill(0xFF123456u);
        EXPECT_FALSE(engineTilePicture(Tarnel::GImage(1, 1, other.type, wide), picture)) << other.what;
        EXPECT_EQ(picture.pixel(0, 0), 0xFF123456u) << other.what;
    }
    QImage picture;
    EXPECT_FALSE(engineTilePicture(Tarnel::GImage(), picture));
    EXPECT_FALSE(engineTilePicture(Tarnel::GImage(0, 5, 24), picture));
    EXPECT_TRUE(picture.isNull());
}

TEST(EngineTilePicture, OneBufferServesTileAfterTile)
{
    std::vector<unsigned char> red(256 * 256 * 4), blue(256 * 256 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) {
        red[i + 2] = red[i + 3] = 255;
        blue[i] = blue[i + 3] = 255;
    }
    QImage picture;
    ASSERT_TRUE(engineTilePicture(Tarnel::GImage(256, 256, 24, red.data()), picture));
    const uchar* buffer = picture.constBits();
    EXPECT_EQ(picture.pixel(255, 255), 0xFFFF0000u);
    ASSERT_TRUE(engineTilePicture(Tarnel::GImage(256, 256, 24, blue.data()), picture));
    EXPECT_EQ(picture.constBits(), buffer);
    EXPECT_EQ(picture.pixel(0, 0), 0xFF0000FFu);

    // A tile of another size gets a buffer of its own size.
    ASSERT_TRUE(engineTilePicture(Tarnel::GImage(2, 3, 24, red.data()), picture));
    EXPECT_EQ(picture.size(), QSize(2, 3));
}

}  // namespace
