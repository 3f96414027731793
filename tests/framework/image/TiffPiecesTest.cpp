// TIFF pictures read a strip or a tile at a time: every pixel comes once,
// in its place, whatever the pieces; a file cut short is refused at the
// piece it ends in, and what came before it is whole.

#include "framework/image/TiffPieces.h"

#include "tests/support/TestEnv.h"
#include "tests/support/tiff/TiffFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Tarnel::TiffLayout;
using Tarnel::TiffPiece;
using Tarnel::TiffPieces;
using Tarnel::TiffWalkFailure;

constexpr std::int64_t kMaxPieceBytes = 1 << 20;

// The colour of pixel (x, y): red x, green y, blue from both.
std::uint32_t expected(std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t blue = (x * 3 + y) & 0xff;
    return (x & 0xff) | (y & 0xff) << 8 | blue << 16 | 0xffu << 24;
}

struct Shape {
    const char* name;
    std::uint32_t width, height;
    bool tiled;
    std::uint32_t pieceWidth, pieceHeight;  // pieceWidth only for tiles
};

// The pixels of a piece at (left, top) of `pieceWidth` x `rows`, RGB.
std::vector<unsigned char> piecePixels(std::uint32_t left, std::uint32_t top, std::uint32_t pieceWidth,
                                       std::uint32_t rows)
{
    std::vector<unsigned char> piece(std::size_t(pieceWidth) * rows * 3);
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < pieceWidth; ++c) {
            const std::uint32_t colour = expected(left + c, top + r);
            unsigned char* p = piece.data() + (std::size_t(r) * pieceWidth + c) * 3;
            p[0] = colour & 0xff;
            p[1] = (colour >> 8) & 0xff;
            p[2] = (colour >> 16) & 0xff;
        }
    }
    return piece;
}

// An RGB picture of expected() pixels, deflated, as libtiff writes it.
std::string writePicture(const Shape& shape)
{
    const std::string path = orvane::test::caseDir() + "/" + shape.name + ".tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(tif, nullptr);
    if (!tif)
        return path;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, shape.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, shape.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    if (shape.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, shape.pieceWidth);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, shape.pieceHeight);
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, shape.pieceHeight);
    }
    const std::uint32_t pieceWidth = shape.tiled ? shape.pieceWidth : shape.width;
    for (std::uint32_t top = 0; top < shape.height; top += shape.pieceHeight) {
        for (std::uint32_t left = 0; left < shape.width; left += pieceWidth) {
            const std::uint32_t rows = shape.tiled ? shape.pieceHeight : std::min(shape.pieceHeight, shape.height - top);
            std::vector<unsigned char> piece = piecePixels(left, top, pieceWidth, rows);
            const auto bytes = tmsize_t(piece.size());
            EXPECT_NE(shape.tiled ? TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, left, top, 0, 0), piece.data(), bytes)
                                  : TIFFWriteEncodedStrip(tif, TIFFComputeStrip(tif, top, 0), piece.data(), bytes),
                      -1);
        }
    }
    TIFFClose(tif);
    return path;
}

// The same picture in strips written with its directory first, so that
// the file cut short inside its pixels keeps it.
std::string writeDirectoryFirst(const std::string& name, std::uint32_t width, std::uint32_t height,
                                std::uint32_t rowsPerStrip)
{
    std::vector<std::string> strips;
    for (std::uint32_t top = 0; top < height; top += rowsPerStrip) {
        const std::vector<unsigned char> strip = piecePixels(0, top, width, std::min(rowsPerStrip, height - top));
        strips.emplace_back(strip.begin(), strip.end());
    }
    const std::string path = orvane::test::caseDir() + "/" + name + ".tif";
    orvane::test::writeFile(path, orvane::test::directoryFirstStripTiff(width, height, rowsPerStrip,
                                                                        COMPRESSION_NONE, strips));
    return path;
}

TiffPieces openPieces(const std::string& path)
{
    return TiffPieces(::open(path.c_str(), O_RDONLY | O_CLOEXEC), path, kMaxPieceBytes);
}

// How often the walk handed each pixel over; pixels in the wrong place or
// of the wrong colour fail the test.
struct Visits {
    explicit Visits(const TiffLayout& layout) : width(layout.width), counts(std::size_t(layout.width) * layout.height)
    {
    }
    bool take(const TiffPiece& piece)
    {
        for (std::uint32_t r = 0; r < piece.area.rows; ++r) {
            const std::uint32_t* row = piece.row(r);
            for (std::uint32_t c = 0; c < piece.area.columns; ++c) {
                const std::uint32_t x = piece.area.x + c, y = piece.area.y + r;
                EXPECT_EQ(row[c], expected(x, y)) << x << ", " << y;
                ++counts[std::size_t(y) * width + x];
            }
        }
        return true;
    }
    std::uint32_t width;
    std::vector<int> counts;
};

TEST(TiffPieces, EveryPixelComesOnceInItsPlace)
{
    const Shape shapes[] = {
        {"strips", 50, 37, false, 0, 8},       // a last strip of 5 rows
        {"one-strip", 20, 9, false, 0, 9},
        {"tiles", 40, 35, true, 16, 16},       // tiles reaching past both edges
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const TiffPieces pieces = openPieces(writePicture(shape));
        ASSERT_NE(pieces.tiff(), nullptr) << pieces.libraryError();
        const std::optional<TiffLayout> layout = pieces.layout();
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->tiled, shape.tiled);
        Visits visits(*layout);
        TiffWalkFailure failure;
        EXPECT_EQ(pieces.walk(
                      *layout, [&](const TiffPiece& piece) { return visits.take(piece); }, {}, {}, &failure),
                  TiffPieces::Walk::Read)
            << failure.kind << " at " << failure.piece << ": " << failure.libraryError;
        for (std::size_t i = 0; i < visits.counts.size(); ++i)
            ASSERT_EQ(visits.counts[i], 1) << "pixel " << i % shape.width << ", " << i / shape.width;
    }
}

// A file cut short inside its fourth strip: the three strips before it are
// handed over whole, the cut one is refused by its number, and nothing
// after it is read.
TEST(TiffPieces, AFileCutShortIsRefusedAtThePieceItEndsIn)
{
    constexpr std::uint32_t kWidth = 30, kRowsPerStrip = 8;
    const std::string path = writeDirectoryFirst("cut", kWidth, 40, kRowsPerStrip);
    std::uint64_t cutAt = 0;
    {
        const TiffPieces whole = openPieces(path);
        ASSERT_NE(whole.tiff(), nullptr);
        ASSERT_LT(TIFFCurrentDirOffset(whole.tiff()), TIFFGetStrileOffset(whole.tiff(), 0)) << "directory after pixels";
        cutAt = TIFFGetStrileOffset(whole.tiff(), 3) + TIFFGetStrileByteCount(whole.tiff(), 3) / 2;
    }
    std::filesystem::resize_file(path, cutAt);

    const TiffPieces pieces = openPieces(path);
    ASSERT_NE(pieces.tiff(), nullptr) << pieces.libraryError();
    const std::optional<TiffLayout> layout = pieces.layout();
    ASSERT_TRUE(layout);
    Visits visits(*layout);
    TiffWalkFailure failure;
    EXPECT_EQ(pieces.walk(
                  *layout, [&](const TiffPiece& piece) { return visits.take(piece); }, {}, {}, &failure),
              TiffPieces::Walk::Damaged);
    EXPECT_EQ(failure.kind, TiffWalkFailure::CutShort);
    EXPECT_EQ(failure.piece, 3u);
    for (std::size_t i = 0; i < visits.counts.size(); ++i)
        ASSERT_EQ(visits.counts[i], i < std::size_t(3 * kRowsPerStrip * kWidth) ? 1 : 0) << "pixel " << i;
}

}  // namespace
