/*
 * Builds TIFF files for tests in two ways, and the world-file text that places a picture on the
 * web map. TiledTiffWriter describes one directory on the handle it is given, then takes tiles
 * until finish() writes the directory out. directoryFirstStripTiff needs no libtiff: it assembles
 * a little-endian file in memory with the directory ahead of the pixel data.
 */
#include "tests/support/tiff/TiffFixtures.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace orvane::test {

TiledTiffWriter::TiledTiffWriter(TIFF* tif, const Directory& directory) : tif_(tif), directory_(directory)
{
    const std::uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, directory.reduced ? FILETYPE_REDUCEDIMAGE : 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, directory.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, directory.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, directory.alpha ? 4 : 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    // RGB explains three samples; the fourth has to be declared as an extra one, here alpha not
    // multiplied into the colours.
    if (directory.alpha)
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
}

std::size_t TiledTiffWriter::tileBytes() const
{
    return std::size_t(kTile) * kTile * (directory_.alpha ? 4 : 3);
}

QByteArray TiledTiffWriter::deflated(const QByteArray& pixels)
{
    // qCompress puts the size in front of the zlib stream deflate tiles hold.
    return qCompress(pixels, 6).mid(4);
}

bool TiledTiffWriter::writeTile(std::uint32_t x, std::uint32_t y, const unsigned char* pixels)
{
    return TIFFWriteEncodedTile(tif_, TIFFComputeTile(tif_, x, y, 0, 0), const_cast<unsigned char*>(pixels),
                                tmsize_t(tileBytes())) != -1;
}

// The bytes are stored as they come, so they must already be a zlib stream of a whole tile, as
// deflated() returns. x and y are pixel positions inside the tile, not tile numbers.
bool TiledTiffWriter::writeRawTile(std::uint32_t x, std::uint32_t y, const QByteArray& deflated)
{
    return TIFFWriteRawTile(tif_, TIFFComputeTile(tif_, x, y, 0, 0), const_cast<char*>(deflated.constData()),
                            deflated.size()) != -1;
}

bool TiledTiffWriter::finish()
{
    // libtiff starts an empty directory after this, so the next one needs all its tags set anew.
    return TIFFWriteDirectory(tif_) != 0;
}

std::string worldFileText(int zoom, long long left, long long top)
{
    // A pixel is the equator's length over 256 x 2^zoom; the last two
    // numbers are the centre of the top-left pixel.
    const double halfEquator = M_PI * 6378137.0;
    // At zoom 0 this is about 156543.03 m, and each further level halves it. With left 0, the
    // centre of the first pixel then lies at about -19959236.83.
    const double metres = 2 * halfEquator / std::ldexp(256.0, zoom);
    std::ostringstream text;
    // The classic locale keeps the decimal point under a global locale with a comma, and 17 digits
    // let each double be read back exactly.
    text.imbue(std::locale::classic());
    text.precision(17);
    text << metres << "\n0\n0\n" << -metres << "\n"
         << (double(left) + 0.5) * metres - halfEquator << "\n"
         << halfEquator - (double(top) + 0.5) * metres << "\n";
    return text.str();
}

std::string directoryFirstStripTiff(std::uint32_t width, std::uint32_t height, std::uint32_t rowsPerStrip,
                                    std::uint16_t compression, const std::vector<std::string>& stored)
{
    // The length is passed because the header holds zero bytes, which would end a plain C string.
    std::string bytes("II*\0\x08\0\0\0", 8);
    const auto put16 = [&bytes](std::uint32_t v) { bytes += char(v & 0xff), bytes += char(v >> 8 & 0xff); };
    const auto put32 = [&](std::uint32_t v) { put16(v & 0xffff), put16(v >> 16); };
    // Rounds up for a shorter last strip: 10 rows at 4 per strip give 3 strips. rowsPerStrip must
    // not be zero.
    const std::uint32_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    constexpr std::uint32_t kEntries = 10;
    // These offsets are fixed before the data is written, so the order of the writes below must
    // match them. With 3 strips, the bit depths start at 134, the strip offsets at 140, the byte
    // counts at 152 and the pixel data at 164.
    const std::uint32_t bitsAt = 8 + 2 + kEntries * 12 + 4, offsetsAt = bitsAt + 6;
    const std::uint32_t countsAt = offsetsAt + 4 * strips, storedAt = countsAt + 4 * strips;
    const auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value) {
        put16(tag), put16(type), put32(count);
        // A lone 16-bit value takes the first two bytes of the four-byte field, and zeros fill the
        // rest.
        type == 3 && count == 1 ? (put16(value), put16(0)) : put32(value);
    };
    // TIFF wants the entries in rising tag order, and their number must stay equal to kEntries, on
    // which the offsets rest.
    put16(kEntries);
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, compression);
    entry(262, 3, 1, 2);  // RGB
    entry(273, 4, strips, offsetsAt);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, rowsPerStrip);
    entry(279, 4, strips, countsAt);
    entry(284, 3, 1, 1);  // samples of a pixel side by side
    put32(0);
    put16(8), put16(8), put16(8);
    // Either one block serves all strips, or stored holds one for each strip.
    const auto storedOf = [&](std::uint32_t strip) -> const std::string& {
        return stored[stored.size() == 1 ? 0 : strip];
    };
    // With one shared block the position never moves, so every strip points at the same bytes and
    // a tall picture stays a small file.
    std::uint32_t at = storedAt;
    for (std::uint32_t strip = 0; strip < strips; ++strip) {
        put32(at);
        if (stored.size() > 1)
            at += std::uint32_t(storedOf(strip).size());
    }
    for (std::uint32_t strip = 0; strip < strips; ++strip)
        put32(std::uint32_t(storedOf(strip).size()));
    for (const std::string& block : stored)
        bytes += block;
    return bytes;
}

}  // namespace orvane::test
