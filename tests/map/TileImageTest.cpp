// Which bytes count as a tile, and decoding them for the paint.

#include "map/core/TileImage.h"
#include "tests/support/tileserver/TileServer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

using orvane::test::TileReply;
using orvane::test::TileServer;

namespace {

QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "orvane-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* made = new QGuiApplication(argc, argv);
    return *made;
}

// A valid PNG header that claims 100000 x 100000 pixels.
const QByteArray kHugePng = QByteArray::fromHex(
    "89504e470d0a1a0a0000000d49484452000186a0000186a0080200000027309c9f0000000b49444154789c6360800100000a00017f80745e0000"
    "000049454e44ae426082");

TEST(TileImage, PicturesOfTileSizeAreTilesAndNothingElseIs)
{
    app();
    const QByteArray png = TileServer::tileBytes("a", TileReply::Body::Png);
    const QByteArray jpeg = TileServer::tileBytes("a", TileReply::Body::Jpeg);
    EXPECT_TRUE(core::IsTileImage(png));
    EXPECT_TRUE(core::IsTileImage(jpeg));
    EXPECT_FALSE(core::IsTileImage(QByteArray()));
    EXPECT_FALSE(core::IsTileImage("<html><body>Sign in</body></html>"));
    EXPECT_FALSE(core::IsTileImage(png.left(8)));
    EXPECT_FALSE(core::IsTileImage(kHugePng));
}

TEST(TileImage, DecodingForThePaint)
{
    app();
    const QByteArray png = TileServer::tileBytes("b", TileReply::Body::Png);
    const QPixmap pixmap = core::PixmapFromTileBytes(png);
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), QSize(256, 256));
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(png));
    EXPECT_EQ(pixmap.toImage().pixel(10, 3), expected.pixel(10, 3));

    EXPECT_TRUE(core::PixmapFromTileBytes("no picture").isNull());
    EXPECT_TRUE(core::PixmapFromTileBytes(kHugePng).isNull());
    QPixmap out(4, 4);
    EXPECT_TRUE(core::LoadTilePixmap("no picture", out));
    EXPECT_TRUE(out.isNull());
}

}  // namespace
