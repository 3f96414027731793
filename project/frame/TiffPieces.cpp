/*
 * Opens a TIFF through libtiff, from a Qt device by way of the callbacks below or from a
 * descriptor, and decodes it to RGBA one strip or tile at a time. A caller takes layout() of the
 * current directory and passes it to walk(), which checks it with fits() and hands each wanted
 * piece to the visitor. A failed open leaves no handle, which layout() answers with nothing and
 * walk() with Damaged.
 */
#include "project/frame/TiffPieces.h"

#include <QIODevice>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// The first message the library gives, kept for the caller; the library's
// own output would name the file by a made-up name.
int keepFirstError(TIFF*, void* userData, const char*, const char* format, va_list args)
{
    auto* error = static_cast<std::string*>(userData);
    if (error->empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        *error = text;
    }
    // A nonzero result tells libtiff the message is dealt with, so its global handler stays
    // silent.
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list)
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
    // toff_t is unsigned, so a backward move arrives as a huge number that the cast below turns
    // negative again: -8 from the end of 1000 bytes lands on 992.
    const qint64 base = whence == SEEK_CUR ? device.pos() : whence == SEEK_END ? device.size() : 0;
    if (!device.seek(base + qint64(offset)))
        return toff_t(-1);
    return toff_t(device.pos());
}

int closeNothing(thandle_t)
{
    // The device belongs to the caller and stays open when the TIFF is closed.
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return toff_t(deviceOf(handle).size());
}

int mapNothing(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

}  // namespace

TiffPieces::TiffPieces(QIODevice& device, std::int64_t maxPieceBytes) : maxPieceBytes_(maxPieceBytes)
{
    if (!device.seek(0))
        return;
    tif_.reset(TIFFClientOpenExt("picture", "rm", &device, readBytes, writeNothing, seekTo, closeNothing, sizeOf,
                                 mapNothing, unmapNothing, options().get()));
}

TiffPieces::TiffPieces(int fd, const std::string& name, std::int64_t maxPieceBytes) : maxPieceBytes_(maxPieceBytes)
{
    tif_.reset(TIFFFdOpenExt(fd, name.c_str(), "rm", options().get()));
    // A failed open does not close the descriptor, which this object has already taken over.
    if (!tif_)
        ::close(fd);
}

TiffPieces::~TiffPieces() = default;

TiffPieces::Options TiffPieces::options()
{
    Options options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), maxPieceBytes_ * 2);
    // The open TIFF keeps this pointer, so libraryError_ must stay in place and outlive tif_. Its
    // declaration ahead of tif_ sees to that, as members are destroyed in reverse order.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepFirstError, &libraryError_);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    return options;
}

std::optional<TiffLayout> TiffPieces::layout() const
{
    TIFF* tif = tif_.get();
    TiffLayout layout;
    if (!tif || !TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &layout.width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &layout.height) || layout.width == 0 || layout.height == 0)
        return std::nullopt;
    layout.tiled = TIFFIsTiled(tif);
    if (layout.tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &layout.pieceWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &layout.pieceHeight);
    } else {
        layout.pieceWidth = layout.width;
        // A file without this tag gets the default of 4294967295 rows, meaning one strip for the
        // whole picture; the minimum turns that into the picture's height.
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &layout.pieceHeight);
        layout.pieceHeight = std::min(layout.pieceHeight, layout.height);
    }
    return layout;
}

bool TiffPieces::fits(const TiffLayout& layout) const
{
    // A zero side is refused because walk() steps by these values and would never advance.
    return layout.pieceWidth > 0 && layout.pieceHeight > 0 &&
           std::int64_t(layout.pieceWidth) * layout.pieceHeight * 4 <= maxPieceBytes_;
}

TiffPieces::Walk TiffPieces::walk(const TiffLayout& layout, const std::function<void(const TiffPiece&)>& visit,
                                  const std::function<bool(const TiffPieceArea&)>& wanted,
                                  const std::function<bool()>& stopped) const
{
    if (!tif_ || !fits(layout))
        return Walk::Damaged;
    // One buffer serves every piece, so the pixels a visitor gets are good only until it returns.
    std::vector<std::uint32_t> raster(std::size_t(layout.pieceWidth) * layout.pieceHeight);
    // Counted in 64 bits, since a height near the 32-bit maximum plus one more step would wrap
    // round and start again.
    for (std::uint64_t y = 0; y < layout.height; y += layout.pieceHeight) {
        const auto rows = std::uint32_t(std::min<std::uint64_t>(layout.pieceHeight, layout.height - y));
        for (std::uint64_t x = 0; x < layout.width; x += layout.pieceWidth) {
            if (stopped && stopped())
                return Walk::Stopped;
            // Columns and rows are cut at the picture's edge: with 256-pixel tiles on a width of
            // 1000, the last tile starts at 768 and has 232 columns.
            const TiffPieceArea area{std::uint32_t(x), std::uint32_t(y),
                                     std::uint32_t(std::min<std::uint64_t>(layout.pieceWidth, layout.width - x)),
                                     rows};
            if (wanted && !wanted(area))
                continue;
            // The closing 1 makes the library fail at the first decoding error instead of carrying
            // on with a partly filled piece.
            const int read = layout.tiled ? TIFFReadRGBATileExt(tif_.get(), area.x, area.y, raster.data(), 1)
                                          : TIFFReadRGBAStripExt(tif_.get(), area.y, raster.data(), 1);
            // Pieces visited before the damage are not taken back, so the visitor's result is
            // whole only when Read is returned.
            if (!read)
                return Walk::Damaged;
            // A tile is decoded whole, an image's last strip as the rows left.
            visit(TiffPiece(area, raster.data(), layout.pieceWidth, layout.tiled ? layout.pieceHeight : rows));
        }
    }
    return Walk::Read;
}
