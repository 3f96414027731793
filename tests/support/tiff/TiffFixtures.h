#pragma once
// TIFF pictures made by the tests and benchmarks that read them: orthos as
// GIS tools write them (8-bit RGB or RGBA pixels in deflate tiles) with the
// world file that places them on the web map's pixels, and strips laid out
// so that a file cut short keeps its directory.

#include <QByteArray>

#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::test {

class TiledTiffWriter {
public:
    static constexpr std::uint32_t kTile = 256;

    struct Directory {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        bool alpha = false;    // a fourth, unassociated alpha sample
        bool reduced = false;  // marked as a reduced-resolution copy
    };

    // Sets up the next directory of `tif`.
    TiledTiffWriter(TIFF* tif, const Directory& directory);

    // Bytes of one tile's pixels, row by row.
    std::size_t tileBytes() const;
    // A tile's pixels as the directory stores them: written raw, one
    // compression serves every tile that holds the same pixels, so that a
    // picture of gigapixels is written in moments.
    static QByteArray deflated(const QByteArray& pixels);

    // The tile whose top-left pixel is (x, y), from its pixels or from
    // `deflated` bytes; false when the library failed.
    bool writeTile(std::uint32_t x, std::uint32_t y, const unsigned char* pixels);
    bool writeRawTile(std::uint32_t x, std::uint32_t y, const QByteArray& deflated);
    // Ends the directory; false when the library failed.
    bool finish();

private:
    TIFF* tif_;
    const Directory directory_;
};

// The world file of a picture in Web Mercator at a zoom level whose
// top-left pixel is the world pixel (left, top) of that level.
std::string worldFileText(int zoom, long long left, long long top);

// The bytes of an RGB TIFF in strips with its directory before the strips'
// bytes (libtiff writes it after them), so that the file cut short inside
// its pixels keeps it. `stored` holds each strip's stored bytes in order,
// or one block that every strip points at; `compression` is TIFF's number
// for how they are stored (1 none, 8 deflate).
std::string directoryFirstStripTiff(std::uint32_t width, std::uint32_t height, std::uint32_t rowsPerStrip,
                                    std::uint16_t compression, const std::vector<std::string>& stored);

}  // namespace orvane::test
