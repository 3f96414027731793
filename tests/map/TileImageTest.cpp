// Which bytes count as a tile, and decoding them for the paint.

#include "map/core/TileImage.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/tileserver/TileServer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A picture that names a file to draw.
QByteArray svgNaming(const std::string& path)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "width=\"256\" height=\"256\"><image width=\"256\" height=\"256\" xlink:href=\"")
           + QByteArray::fromStdString(path) + "\" href=\"" + QByteArray::fromStdString(path) + "\"/></svg>";
}

// Only PNG and JPEG are read: whatever else Qt has a reader for is refused
// from its first bytes, and an SVG never opens the files it names (a FIFO
// would block for ever, a device read without end).
TEST(TileImage, OnlyPngAndJpegAreReadAndNothingTheyNameIsOpened)
{
    app();
    const std::string fifo = orvane::test::tempDir() + "/tile-fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const std::vector<std::pair<const char*, QByteArray>> refused = {
        {"svg naming a fifo", svgNaming(fifo)},
        {"svg naming /dev/zero", svgNaming("/dev/zero")},
        {"svg naming /dev/tty", svgNaming("/dev/tty")},
        {"gif", QByteArray::fromHex("47494638396101000100800000000000ffffff2c00000000010001000002024401003b")},
        {"bmp", orvane::test::pictureBytes(picture, "BMP")},
        {"tiff", orvane::test::pictureBytes(picture, "TIFF")},
    };
    for (const auto& [name, bytes] : refused) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.isEmpty());
        auto checked = std::async(std::launch::async, [bytes = bytes] { return core::IsTileImage(bytes); });
        const bool answered = checked.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
        EXPECT_TRUE(answered);
        if (!answered) {
            // A reader stuck in opening the FIFO gets its end of file.
            const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
        EXPECT_FALSE(checked.get());
        if (answered) {
            EXPECT_TRUE(core::PixmapFromTileBytes(bytes).isNull());
        }
    }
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
