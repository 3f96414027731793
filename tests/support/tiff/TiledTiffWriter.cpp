/*
 * Lays out tiled RGB or RGBA directories through libtiff and works out the world file text for
 * such a picture. The constructor sets the tags of the directory that the handle has open, so the
 * tiles are written after it and finish() comes last. A further directory takes another object on
 * the same handle, made after finish().
 */
#include "tests/support/tiff/TiledTiffWriter.h"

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
    if (directory.alpha)
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    // The samples lie pixel by pixel in one plane, which is why the tile lookups below pass sample
    // 0.
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
}

std::size_t TiledTiffWriter::tileBytes() const
{
    // 196608 bytes for RGB and 262144 with alpha.
    return std::size_t(kTile) * kTile * (directory_.alpha ? 4 : 3);
}

QByteArray TiledTiffWriter::deflated(const QByteArray& pixels)
{
    // qCompress puts the size in front of the zlib stream deflate tiles hold.
    return qCompress(pixels, 6).mid(4);
}

bool TiledTiffWriter::writeTile(std::uint32_t x, std::uint32_t y, const unsigned char* pixels)
{
    // libtiff turns the pixel position into a tile index: (256, 0) in a picture 512 wide is tile
    // 1.
    return TIFFWriteEncodedTile(tif_, TIFFComputeTile(tif_, x, y, 0, 0), const_cast<unsigned char*>(pixels),
                                tmsize_t(tileBytes())) != -1;
}

bool TiledTiffWriter::writeRawTile(std::uint32_t x, std::uint32_t y, const QByteArray& deflated)
{
    return TIFFWriteRawTile(tif_, TIFFComputeTile(tif_, x, y, 0, 0), const_cast<char*>(deflated.constData()),
                            deflated.size()) != -1;
}

bool TiledTiffWriter::finish()
{
    return TIFFWriteDirectory(tif_) != 0;
}

std::string worldFileText(int zoom, long long left, long long top)
{
    // A pixel is the equator's length over 256 x 2^zoom; the last two
    // numbers are the centre of the top-left pixel.
    const double halfEquator = M_PI * 6378137.0;
    // At zoom 0 this is about 156543.034 metres, which puts the first pixel's centre at x =
    // -19959236.83.
    const double metres = 2 * halfEquator / std::ldexp(256.0, zoom);
    std::ostringstream text;
    // The classic locale keeps the decimal point a point, whatever the global locale is.
    text.imbue(std::locale::classic());
    text.precision(17);
    // The row step is negative because rows run south while northings grow north.
    text << metres << "\n0\n0\n" << -metres << "\n"
         << (double(left) + 0.5) * metres - halfEquator << "\n"
         << halfEquator - (double(top) + 0.5) * metres << "\n";
    return text.str();
}

}  // namespace orvane::test
