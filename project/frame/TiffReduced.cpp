#include "project/frame/TiffReduced.h"

#include <QIODevice>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// What one strip or tile may decode to; a photo's strips are a few
// kilobytes, a whole survey photo written as one strip is more.
constexpr std::int64_t kMaxPieceBytes = std::int64_t(64) << 20;

// The library's messages name the file by a made-up name and tell nothing
// the caller does not learn from the result.
int quiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

QIODevice& deviceOf(thandle_t handle)
{
    return *static_cast<QIODevice*>(handle);
}

tmsize_t readBytes(thandle_t handle, void* buffer, tmsize_t size)
{
    return tmsize_t(deviceOf(handle).read(static_cast<char*>(buffer), qint64(size)));
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    QIODevice& device = deviceOf(handle);
    const qint64 base = whence == SEEK_CUR ? device.pos() : whence == SEEK_END ? device.size() : 0;
    if (!device.seek(base + qint64(offset)))
        return toff_t(-1);
    return toff_t(device.pos());
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return toff_t(deviceOf(handle).size());
}

// Never mapped: a file cut short while mapped would end the program.
int mapNothing(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// For each of `count` pixels of the reduced picture, the pixel of the whole
// one at its centre.
std::vector<std::uint32_t> nearestOf(int count, std::uint32_t whole)
{
    std::vector<std::uint32_t> nearest(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        nearest[std::size_t(i)] = std::uint32_t((2 * std::uint64_t(i) + 1) * whole / (2 * std::uint64_t(count)));
    return nearest;
}

}  // namespace

std::optional<QImage> readTiffReduced(QIODevice& device, const QSize& size)
{
    if (size.isEmpty() || !device.seek(0))
        return QImage();
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                        TIFFOpenOptionsFree);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxPieceBytes * 2);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), quiet, nullptr);
    const std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("picture", "rm", &device, readBytes, writeNothing,
                                                                  seekTo, closeNothing, sizeOf, mapNothing,
                                                                  unmapNothing, options.get()));
    if (!tif)
        return QImage();
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) ||
        width == 0 || height == 0)
        return QImage();
    const bool tiled = TIFFIsTiled(tif.get());
    std::uint32_t pieceWidth = width, pieceHeight = 0;
    if (tiled) {
        TIFFGetField(tif.get(), TIFFTAG_TILEWIDTH, &pieceWidth);
        TIFFGetField(tif.get(), TIFFTAG_TILELENGTH, &pieceHeight);
    } else {
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ROWSPERSTRIP, &pieceHeight);
        pieceHeight = std::min(pieceHeight, height);
    }
    if (pieceWidth == 0 || pieceHeight == 0)
        return QImage();
    if (std::int64_t(pieceWidth) * pieceHeight * 4 > kMaxPieceBytes)
        return std::nullopt;

    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return QImage();
    const std::vector<std::uint32_t> rows = nearestOf(size.height(), height);
    const std::vector<std::uint32_t> columns = nearestOf(size.width(), width);
    std::vector<std::uint32_t> raster(std::size_t(pieceWidth) * pieceHeight);
    int row = 0;
    for (std::uint32_t top = 0; top < height && row < size.height(); top += pieceHeight) {
        const std::uint32_t pieceRows = std::min(pieceHeight, height - top);
        // Pieces that hold no row of the reduced picture are not decoded.
        if (rows[std::size_t(row)] >= top + pieceRows)
            continue;
        int endRow = row;
        while (endRow < size.height() && rows[std::size_t(endRow)] < top + pieceRows)
            ++endRow;
        int column = 0;
        for (std::uint32_t left = 0; left < width && column < size.width(); left += pieceWidth) {
            int endColumn = column;
            while (endColumn < size.width() && columns[std::size_t(endColumn)] < left + pieceWidth)
                ++endColumn;
            if (endColumn == column)
                continue;
            const int read = tiled ? TIFFReadRGBATileExt(tif.get(), left, top, raster.data(), 1)
                                   : TIFFReadRGBAStripExt(tif.get(), top, raster.data(), 1);
            if (!read)
                return QImage();
            // Bottom row first; a tile is always whole, an image's last strip
            // holds only the rows left.
            const std::uint32_t rasterRows = tiled ? pieceHeight : pieceRows;
            for (int r = row; r < endRow; ++r) {
                const std::uint32_t* in =
                    raster.data() + std::size_t(rasterRows - 1 - (rows[std::size_t(r)] - top)) * pieceWidth;
                auto* out = reinterpret_cast<QRgb*>(picture.scanLine(r));
                for (int c = column; c < endColumn; ++c) {
                    const std::uint32_t pixel = in[columns[std::size_t(c)] - left];
                    out[c] = qRgba(int(TIFFGetR(pixel)), int(TIFFGetG(pixel)), int(TIFFGetB(pixel)),
                                   int(TIFFGetA(pixel)));
                }
            }
            column = endColumn;
        }
        row = endRow;
    }
    return picture;
}
