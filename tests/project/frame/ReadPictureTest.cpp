// Full pictures read from their files: JPEGs decoded straight into the
// image's own buffer must give exactly what libjpeg-turbo's djpeg gives, and
// everything else what the toolkit's reader gives.

#include "project/frame/FrameImage.h"
#include "project/frame/JpegPicture.h"
#include "project/frame/PictureFile.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TestEnv.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sys/stat.h>
#include <vector>

using namespace orvane::test;

namespace {

// Smooth colours with fine detail, so that chroma subsampling and the
// inverse DCT both matter.
QImage photo(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 5 + (x ^ y)) & 255, (x * y / 3) & 255));
    return picture;
}

std::vector<unsigned char> bytesOf(const Tarnel::GImage& image)
{
    return std::vector<unsigned char>(image.data, image.data + image.byteSize());
}

// djpeg's own decode as the picture type frames use: grey stays one byte a
// pixel, colour becomes blue, green, red, 255.
std::vector<unsigned char> djpegPixels(const std::string& jpeg, int& width, int& height, bool& grey)
{
    const std::string pnm = jpeg + ".pnm";
    if (runCommand("djpeg -pnm -outfile '" + pnm + "' '" + jpeg + "'").exitCode != 0)
        return {};
    const QImage decoded(QString::fromStdString(pnm));
    width = decoded.width();
    height = decoded.height();
    grey = decoded.format() == QImage::Format_Grayscale8 || decoded.format() == QImage::Format_Indexed8;
    std::vector<unsigned char> out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb c = decoded.pixel(x, y);
            if (grey)
                out.push_back(static_cast<unsigned char>(qRed(c)));
            else
                out.insert(out.end(), {static_cast<unsigned char>(qBlue(c)), static_cast<unsigned char>(qGreen(c)),
                                       static_cast<unsigned char>(qRed(c)), 255});
        }
    }
    return out;
}

}  // namespace

TEST(ReadPicture, JpegGivesWhatDjpegGives)
{
    if (!haveProgram("djpeg") || !haveProgram("convert"))
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) and convert (imagemagick) are needed";
    const std::string source = tempDir() + "/source.png";
    ASSERT_TRUE(photo(65, 47).save(QString::fromStdString(source)));
    struct Case {
        const char* name;
        const char* options;
    } cases[] = {
        {"subsampled.jpg", "-quality 85 -sampling-factor 2x2"},
        {"full.jpg", "-quality 95 -sampling-factor 1x1"},
        {"wide.jpg", "-quality 90 -sampling-factor 2x1"},
        {"progressive.jpg", "-quality 80 -interlace JPEG"},
        {"grey.jpg", "-colorspace Gray -quality 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string jpeg = tempDir() + "/" + c.name;
        ASSERT_EQ(runCommand("convert '" + source + "' " + c.options + " '" + jpeg + "'").exitCode, 0);
        int width = 0, height = 0;
        bool grey = false;
        const std::vector<unsigned char> expected = djpegPixels(jpeg, width, height, grey);
        ASSERT_FALSE(expected.empty());

        const Tarnel::GImage image = readPicture(jpeg);
        EXPECT_EQ(image.cols, width);
        EXPECT_EQ(image.rows, height);
        EXPECT_EQ(image.type, grey ? 0 : 24);
        EXPECT_EQ(bytesOf(image), expected);
    }
}

TEST(ReadPicture, OtherPicturesGiveWhatTheToolkitGives)
{
    if (!haveProgram("convert"))
        GTEST_SKIP() << "convert (imagemagick) is needed";
    const std::string png = tempDir() + "/photo.png";
    ASSERT_TRUE(photo(40, 30).save(QString::fromStdString(png)));
    const std::string cmyk = tempDir() + "/cmyk.jpg";
    ASSERT_EQ(runCommand("convert '" + png + "' -colorspace CMYK '" + cmyk + "'").exitCode, 0);
    // A JPEG cut short decodes as far as it goes, the rest filled in.
    const std::string whole = tempDir() + "/whole.jpg", cut = tempDir() + "/cut.jpg";
    ASSERT_TRUE(photo(64, 48).save(QString::fromStdString(whole), "JPEG", 90));
    const std::string bytes = readFile(whole);
    writeFile(cut, bytes.substr(0, bytes.size() * 6 / 10));

    for (const std::string& path : {png, cmyk, cut}) {
        SCOPED_TRACE(path);
        const Tarnel::GImage expected = gimageFromQImage(QImage(QString::fromStdString(path)));
        ASSERT_FALSE(expected.empty());
        const Tarnel::GImage image = readPicture(path);
        EXPECT_EQ(image.cols, expected.cols);
        EXPECT_EQ(image.rows, expected.rows);
        EXPECT_EQ(image.type, expected.type);
        EXPECT_EQ(bytesOf(image), bytesOf(expected));
    }
}

TEST(ReadPicture, UnreadableFilesGiveNothing)
{
    const std::string notImage = tempDir() + "/notes.jpg";
    writeFile(notImage, "not a picture");
    const std::string headerOnly = tempDir() + "/header.jpg";
    const std::string whole = tempDir() + "/whole.jpg";
    ASSERT_TRUE(photo(64, 48).save(QString::fromStdString(whole), "JPEG", 90));
    writeFile(headerOnly, readFile(whole).substr(0, 20));
    const std::string pipe = caseDir() + "/pipe.jpg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {notImage, headerOnly, tempDir() + "/missing.jpg", pipe, tempDir()}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(readPicture(path).empty());
    }
}

// Photos are JPEG, PNG or TIFF, known by their content's signature; no
// other image plug-in sees them. The SVG one opens the files its content
// names when merely asked a size: a pipe named there would hold the reader
// (and the window at Start) for ever.
TEST(ReadPicture, OnlyJpegPngAndTiffAreRead)
{
    const std::string pipe = caseDir() + "/named.png";
    const NamedPipe named(pipe);
    const std::string svg = caseDir() + "/svg.jpg";
    writeFile(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "width=\"64\" height=\"48\"><image width=\"64\" height=\"48\" xlink:href=\"" +
                       pipe + "\"/></svg>\n");
    const std::string bmp = caseDir() + "/bitmap.jpg";
    ASSERT_TRUE(photo(64, 48).save(QString::fromStdString(bmp), "BMP"));
    const std::string tiff = caseDir() + "/photo.png";
    ASSERT_TRUE(photo(64, 48).save(QString::fromStdString(tiff), "TIFF"));

    struct Case {
        std::string path;
        bool read;
    } cases[] = {{svg, false}, {bmp, false}, {tiff, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Tarnel::GImage picture, thumbnail;
        EXPECT_TRUE(returnsWithin(
            [&] {
                picture = readPicture(c.path);
                thumbnail = readThumbnail(c.path);
            },
            named))
            << "the reader waited on the pipe";
        EXPECT_EQ(picture.empty(), !c.read);
        EXPECT_EQ(thumbnail.empty(), !c.read);
    }
    // A stream payload is read only in the format it is said to be in.
    const std::string bitmap = readFile(bmp);
    JpegPicture payload;
    EXPECT_FALSE(payload.openData(bitmap.data(), bitmap.size()));
}

// The size is known from the header alone, before any pixel memory is
// taken, and a photo-sized picture reuses the buffer the last one left.
TEST(ReadPicture, HeaderFirstThenPixelsIntoARecycledBuffer)
{
    const std::string path = tempDir() + "/big.jpg";
    ASSERT_TRUE(photo(1200, 900).save(QString::fromStdString(path), "JPEG", 90));
    JpegPicture jpeg;
    ASSERT_TRUE(jpeg.openFile(path));
    EXPECT_EQ(jpeg.width(), 1200);
    EXPECT_EQ(jpeg.height(), 900);
    EXPECT_TRUE(jpeg.decodable());

    const unsigned char* first = nullptr;
    {
        const Tarnel::GImage picture = jpeg.decode();
        ASSERT_EQ(picture.cols, 1200);
        first = picture.data;
    }
    const Tarnel::GImage again = readPicture(path);
    EXPECT_EQ(again.data, first);
    // Decoded once only.
    EXPECT_TRUE(jpeg.decode().empty());
}

// The bytes this process has read from files so far.
std::uint64_t bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:")
            return value;
    return 0;
}

// A start marker followed by a gigabyte of zeros (sparse, taking no disk)
// would keep the reader looking for the header to the file's end; a
// picture with such a tail, for its end marker. Both stop within what a
// header and the picture's pixels may take.
TEST(ReadPicture, ZerosAfterTheStartOrTheEndAreNotReadToTheFilesEnd)
{
    constexpr std::uint64_t kTail = std::uint64_t(1) << 30, kBound = std::uint64_t(80) << 20;
    const std::string whole = tempDir() + "/whole.jpg";
    ASSERT_TRUE(photo(64, 48).save(QString::fromStdString(whole), "JPEG", 90));
    const std::string startOnly = tempDir() + "/start.jpg", tailed = tempDir() + "/tailed.jpg";
    writeFile(startOnly, "\xFF\xD8");
    writeFile(tailed, readFile(whole));
    for (const std::string& path : {startOnly, tailed})
        ASSERT_EQ(::truncate(path.c_str(), off_t(std::filesystem::file_size(path) + kTail)), 0);

    std::uint64_t before = bytesReadSoFar();
    EXPECT_TRUE(readPicture(startOnly).empty());
    EXPECT_LT(bytesReadSoFar() - before, kBound);

    before = bytesReadSoFar();
    const Tarnel::GImage picture = readPicture(tailed);
    EXPECT_LT(bytesReadSoFar() - before, kBound);
    EXPECT_EQ(bytesOf(picture), bytesOf(readPicture(whole)));
}

// A picture without its end marker, followed by a gigabyte of zeros
// (sparse): the reader looks for the end marker only as far as the
// header's bound plus the picture's raw size reach from the file's start.
TEST(ReadPicture, AMissingEndMarkerIsLookedForOnlyAsFarAsTheReadBound)
{
    constexpr std::uint64_t kTail = std::uint64_t(1) << 30, kHeaderBound = std::uint64_t(64) << 20;
    // One buffer of the reader, and what the file guard and stdio read
    // around it.
    constexpr std::uint64_t kSlack = 128 << 10;
    const std::string whole = tempDir() + "/whole.jpg";
    ASSERT_TRUE(photo(64, 48).save(QString::fromStdString(whole), "JPEG", 90));
    const std::string bytes = readFile(whole);
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
    const std::string open = tempDir() + "/open.jpg";
    writeFile(open, bytes.substr(0, bytes.size() - 2));
    ASSERT_EQ(::truncate(open.c_str(), off_t(bytes.size() - 2 + kTail)), 0);

    const std::uint64_t before = bytesReadSoFar();
    const Tarnel::GImage picture = readPicture(open);
    EXPECT_LE(bytesReadSoFar() - before, kHeaderBound + 64 * 48 * 3 + kSlack);
    EXPECT_EQ(bytesOf(picture), bytesOf(readPicture(whole)));
}
