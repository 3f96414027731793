// Conversion of decoded pictures into frame images, and thumbnails.

#include "framework/config/Config.h"
#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/PictureFile.h"
#include "tests/project/frame/ClaimedSizeJpeg.h"
#include "tests/project/frame/ClaimedSizePictures.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestEnv.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace orvane::test;

namespace {

// A 3-pixel-wide picture so that 8-bit and 24-bit rows carry padding.
QImage sample(QImage::Format format)
{
    // QImage aligns its rows to 4 bytes: three 24-bit pixels take 9 bytes and are padded to 12,
    // three 8-bit ones take 3 and are padded to 4.
    QImage picture(3, 2, QImage::Format_RGB32);
    const QColor colours[] = {QColor(200, 10, 20), QColor(0, 128, 255), QColor(7, 7, 7),
                              QColor(255, 255, 0), QColor(90, 60, 30), QColor(1, 2, 3)};
    for (int i = 0; i < 6; ++i)
        picture.setPixelColor(i % 3, i / 3, colours[i]);
    return picture.convertToFormat(format);
}

// The value is the process's high-water mark, which does not fall when memory is freed. Only the
// growth between two calls says something about the work done between them.
long peakKb()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Expects four bytes a pixel, blue first, in rows without padding, so the row step is cols * 4.
// The image must be of that layout, since nothing here checks it.
QRgb pixelOf(const Tarnel::GImage& thumbnail, int x, int y)
{
    const unsigned char* at = thumbnail.data + (std::size_t(y) * thumbnail.cols + x) * 4;
    return qRgb(at[2], at[1], at[0]);
}

void expectNear(QRgb shown, QRgb expected, int tolerance)
{
    EXPECT_NEAR(qRed(shown), qRed(expected), tolerance);
    EXPECT_NEAR(qGreen(shown), qGreen(expected), tolerance);
    EXPECT_NEAR(qBlue(shown), qBlue(expected), tolerance);
}

// Copies the whole buffer, so padding left in the rows would make the result longer than the
// expected bytes.
std::vector<unsigned char> pixels(const Tarnel::GImage& image)
{
    return std::vector<unsigned char>(image.data, image.data + image.byteSize());
}

// Goes through pixelColor and not the raw rows, which keeps the expected bytes independent of the
// picture's own layout and padding. Alpha is fixed at 255.
std::vector<unsigned char> bgra(const QImage& picture)
{
    std::vector<unsigned char> bytes;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            bytes.insert(bytes.end(), {static_cast<unsigned char>(c.blue()), static_cast<unsigned char>(c.green()),
                                       static_cast<unsigned char>(c.red()), 255});
        }
    return bytes;
}

}  // namespace

TEST(GImageFromQImage, EachFormatGivesItsTypeAndUnpaddedRows)
{
    const QImage rgb = sample(QImage::Format_RGB888);
    const std::vector<unsigned char> rgbBytes = {200, 10, 20, 0, 128, 255, 7, 7, 7,
                                                 255, 255, 0, 90, 60, 30, 1, 2, 3};
    const QImage grey = sample(QImage::Format_Grayscale8);
    std::vector<unsigned char> greyBytes;
    // Takes 3 bytes of each 4-byte row, leaving the padding out of the expected bytes.
    for (int y = 0; y < 2; ++y)
        greyBytes.insert(greyBytes.end(), grey.constScanLine(y), grey.constScanLine(y) + 3);

    struct Case {
        QImage::Format format;
        int type;
        std::vector<unsigned char> expected;
    };
    // Type 24 goes with four bytes a pixel, blue first; 16 with three bytes, red first; 0 with one
    // byte. Expected bytes for the indexed and 16-bit formats come from a sample converted the
    // same way, because those conversions may already change the colours.
    const std::vector<Case> cases = {
        {QImage::Format_RGB32, 24, bgra(sample(QImage::Format_RGB32))},
        {QImage::Format_RGB888, 16, rgbBytes},
        {QImage::Format_Grayscale8, 0, greyBytes},
        // Not kept as they are: through 32-bit RGB.
        {QImage::Format_ARGB32, 24, bgra(sample(QImage::Format_RGB32))},
        {QImage::Format_Indexed8, 24, bgra(sample(QImage::Format_Indexed8))},
        {QImage::Format_RGB16, 24, bgra(sample(QImage::Format_RGB16))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const Tarnel::GImage image = gimageFromQImage(sample(c.format));
        EXPECT_EQ(image.cols, 3);
        EXPECT_EQ(image.rows, 2);
        EXPECT_EQ(image.type, c.type);
        EXPECT_EQ(pixels(image), c.expected);
    }
    EXPECT_TRUE(gimageFromQImage(QImage()).empty());
}

TEST(MakeThumbnail, ScalesTo128WideFromAReducedDecode)
{
    struct Case {
        int width, height;
        const char* file;
        int thumbHeight;
    };
    // The height follows from the width of 128: 3000 * 128 / 4000 = 96, and 50 * 128 / 130 = 49.2
    // gives 49.
    const std::vector<Case> cases = {
        {4000, 3000, "big.jpg", 96},
        {1000, 3000, "tall.jpg", 384},
        {130, 50, "small.png", 49},
        {64, 32, "tiny.jpg", 64},  // enlarged: the width is always 128
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QImage picture(c.width, c.height, QImage::Format_RGB32);
        // Left half red, right half blue: survives any scaling at the centre
        // of each half.
        picture.fill(Qt::red);
        for (int y = 0; y < c.height; ++y)
            for (int x = c.width / 2; x < c.width; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 255));
        // The extension in the name selects the format that save writes, so both JPEG and PNG are
        // covered.
        const std::string path = tempDir() + "/" + c.file;
        ASSERT_TRUE(picture.save(QString::fromStdString(path)));

        const Tarnel::GImage thumb = makeThumbnail(path);
        ASSERT_FALSE(thumb.empty());
        EXPECT_EQ(thumb.cols, 128);
        EXPECT_EQ(thumb.rows, c.thumbHeight);
        EXPECT_EQ(thumb.type, 24);
        // Columns 32 and 96 are the centres of the two halves of a 128-pixel row, taken in the
        // middle row and far from the blurred colour edge.
        const unsigned char* left = thumb.data + (thumb.rows / 2 * 128 + 32) * 4;
        const unsigned char* right = thumb.data + (thumb.rows / 2 * 128 + 96) * 4;
        // Byte 2 is red and byte 0 is blue. The tolerance leaves room for JPEG loss.
        EXPECT_NEAR(left[2], 255, 8);
        EXPECT_NEAR(left[0], 0, 8);
        EXPECT_NEAR(right[0], 255, 8);
        EXPECT_NEAR(right[2], 0, 8);
        EXPECT_EQ(left[3], 255);
    }
}

// The toolkit decodes a TIFF whole, however large, before it scales it: the
// thumbnail of a TIFF photo is decoded a strip or a tile at a time instead,
// and only the pieces that hold a row of the reduced picture.
TEST(MakeThumbnail, TiffIsDecodedAPieceAtATimeAtTheReducedSize)
{
    // 900 MB as pixels, 200 KB as a file.
    const std::string huge = tempDir() + "/huge.tif";
    // All strips point at one stored row: 45,000 bytes of pixels plus 8 bytes of tables for each
    // of 15,000 strips make about 165 KB.
    writeFile(huge, tiffRedAndBlue(15000, 15000).toStdString());
    // Read after the file is written, so that building it does not count towards the decode.
    const long before = peakKb();
    const Tarnel::GImage thumbnail = makeThumbnail(huge);
    // A whole decode would take 900 MB.
    EXPECT_LT(peakKb() - before, 100 * 1024 + kFreedMemoryKeptKiB) << "KB taken at the peak";
    ASSERT_EQ(thumbnail.cols, 128);
    ASSERT_EQ(thumbnail.rows, 128);
    // Tolerance 0 is possible because the file is uncompressed and each half has a single colour.
    expectNear(pixelOf(thumbnail, 32, 64), qRgb(255, 0, 0), 0);
    expectNear(pixelOf(thumbnail, 96, 64), qRgb(0, 0, 255), 0);

    // The layouts TIFF photos come in, against the toolkit's own decode of
    // each, in the middle of each quarter of a picture of four colours.
    if (!haveProgram("convert"))
        GTEST_SKIP() << "convert (imagemagick) is needed";
    QImage quarters(1024, 768, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(230, 30, 20), qRgb(20, 180, 60), qRgb(40, 60, 220), qRgb(240, 220, 30)};
    // The index counts quarters row by row: at x = 600, y = 400 it is 1 * 2 + 1 = 3, the last
    // colour.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            quarters.setPixel(x, y, colours[(y >= 384) * 2 + (x >= 512)]);
    const std::string source = tempDir() + "/quarters.png";
    ASSERT_TRUE(quarters.save(QString::fromStdString(source)));
    const struct {
        const char* file;
        const char* options;
        int tolerance;
    } layouts[] = {
        {"tiles.tif", "-type TrueColor -compress Zip -define tiff:tile-geometry=96x80", 0},
        {"planes.tif", "-type TrueColor -interlace Plane", 0},
        {"grey.tif", "-colorspace Gray", 0},
        {"palette.tif", "-type Palette", 0},
        {"deep.tif", "-type TrueColor -depth 16", 0},
        {"jpeg.tif", "-type TrueColor -compress JPEG -quality 95", 12},
    };
    // All written by one run of the tool, each from its own copy.
    std::string command = "convert -respect-parentheses '" + source + "'";
    // Each layout works on a clone inside parentheses and deletes it after writing. Together with
    // -respect-parentheses this keeps one layout's options from reaching the next.
    for (const auto& layout : layouts)
        command += std::string(" \\( +clone ") + layout.options + " -write '" + tempDir() + "/" + layout.file +
                   "' +delete \\)";
    ASSERT_EQ(runCommand(command + " null:").exitCode, 0);
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.file);
        const std::string path = tempDir() + "/" + layout.file;
        // The reference is the toolkit's decode of the same file and not the source colours, since
        // the grey and palette layouts may change them.
        const QImage whole(QString::fromStdString(path));
        ASSERT_EQ(whole.size(), QSize(1024, 768));
        const Tarnel::GImage reduced = makeThumbnail(path);
        ASSERT_EQ(reduced.cols, 128);
        ASSERT_EQ(reduced.rows, 96);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const int column = quarter % 2, row = quarter / 2;
            // The picture shrinks by 8 in both directions, so both points name the same spot: for
            // quarter 3, (96, 72) in the thumbnail is (768, 576) in the whole picture.
            expectNear(pixelOf(reduced, 32 + 64 * column, 24 + 48 * row),
                       whole.pixel(256 + 512 * column, 192 + 384 * row), layout.tolerance);
        }
    }
}

TEST(MakeThumbnail, UnreadableFileGivesAnEmptyImageAndALogLine)
{
    const std::string notImage = tempDir() + "/notes.jpg";
    writeFile(notImage, "not a picture");
    const std::string pipe = caseDir() + "/pipe.jpg";
    // Opening a pipe for reading normally waits for a writer, and none ever comes here.
    // makeThumbnail has to return without that wait, or the test hangs.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {notImage, tempDir() + "/missing.jpg", pipe}) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(makeThumbnail(path).empty());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Orvane:3 Failed to read image: " + path + "\n");
    }
}

TEST(PictureLimit, PicturesStatingTooManyPixelsAreNotDecoded)
{
    // 1.5 gigabytes as pixels, a few hundred bytes as a file: neither the
    // full picture nor the thumbnail is decoded.
    const std::string bomb = tempDir() + "/bomb.jpg";
    const QByteArray bytes = jpegClaiming(16000, 16000);
    // The size is passed along because JPEG data contains zero bytes, which would cut a plain C
    // string short.
    writeFile(bomb, std::string(bytes.constData(), size_t(bytes.size())));
    // 16000 * 16000 is 256,000,000 pixels, just above the limit of 250,000,000.
    const std::string refused = "Orvane:3 Picture not decoded: " + bomb +
                                " states 16000 x 16000 pixels, more than Dataset.MaxPixels (250000000)\n";

    testing::internal::CaptureStderr();
    EXPECT_TRUE(makeThumbnail(bomb).empty());
    // Two lines are expected in this order: the reason for the refusal, then the caller's own
    // failure. The frame below gives the same reason but ends with a different second line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), refused + "Orvane:3 Failed to read image: " + bomb + "\n");
    OrvaneFrame frame(0, 0);
    frame._imagePath = bomb;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(frame.image(0, 0).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), refused + "Orvane:3 Failed to load image: " + bomb + "\n");

    // The limit is a setting: below a picture's size it turns the picture
    // away, at its size it lets it through.
    ScopedValue<int> limit(Tarnel::Config::Instance().GetInt("Dataset.MaxPixels", int(maxPicturePixels())), 100);
    // 11 * 10 = 110 pixels, so a limit of 100 refuses the picture and a limit of 110 is exactly
    // its size.
    const std::string honest = tempDir() + "/honest.png";
    ASSERT_TRUE(QImage(11, 10, QImage::Format_RGB32).save(QString::fromStdString(honest)));
    OrvaneFrame small(1, 0);
    small._imagePath = honest;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(small.image(0, 0).empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("states 11 x 10 pixels, more than Dataset.MaxPixels (100)"),
              std::string::npos);
    limit.set(110);
    // The same frame object was refused a moment ago. It must neither remember that failure nor
    // keep the old limit.
    EXPECT_FALSE(small.image(0, 0).empty());
}
