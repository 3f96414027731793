/*
 * Decodes a TIFF through libtiff one strip or tile at a time. The constructors open the handle
 * with options that cap allocations and collect the first error in libraryError_. A caller then
 * takes the layout and passes it to walk, which decodes each wanted piece into one reused raster
 * and hands it to the visitor. The file size noted at opening lets a piece that reaches past the
 * end be reported before the library tries to read it.
 */
#include "framework/image/TiffPieces.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tarnel {
namespace {

// The first message the library gives, kept for the caller; the library's
// own output would name the file by a made-up name.
int keepFirstError(TIFF*, void* userData, const char*, const char* format, va_list args)
{
    // userData is the address of libraryError_, given in options(), so the TiffPieces object must
    // stay where it is while the handle is open. Text beyond 511 characters is cut.
    auto* error = static_cast<std::string*>(userData);
    if (error->empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        *error = text;
    }
    // Nonzero tells the library the message has been dealt with, which keeps its global handler
    // quiet.
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

TiffSource& sourceOf(thandle_t handle)
{
    return *static_cast<TiffSource*>(handle);
}

tmsize_t readBytes(thandle_t handle, void* buffer, tmsize_t size)
{
    return tmsize_t(sourceOf(handle).read(buffer, std::int64_t(size)));
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    TiffSource& source = sourceOf(handle);
    // toff_t is unsigned, so a backward step arrives wrapped: -8 comes as 2^64 - 8, and the cast
    // to a signed 64-bit value below restores it.
    const std::int64_t base = whence == SEEK_CUR ? source.position() : whence == SEEK_END ? source.size() : 0;
    if (!source.seek(base + std::int64_t(offset)))
        return toff_t(-1);
    return toff_t(source.position());
}

int closeNothing(thandle_t)
{
    // The source belongs to the caller and is left open by TIFFClose; it must outlive the
    // TiffPieces reading from it.
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return toff_t(sourceOf(handle).size());
}

int mapNothing(thandle_t, void**, toff_t*)
{
    // Zero says that no mapping is available, and the library then reads through readBytes.
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

}  // namespace

TiffSource::~TiffSource() = default;

TiffPieces::TiffPieces(TiffSource& source, std::int64_t maxPieceBytes) : maxPieceBytes_(maxPieceBytes)
{
    // On failure tif_ stays null, which layout() answers with nothing and walk() with Damaged.
    if (!source.seek(0))
        return;
    fileSize_ = source.size();
    tif_.reset(TIFFClientOpenExt("picture", "rm", &source, readBytes, writeNothing, seekTo, closeNothing, sizeOf,
                                 mapNothing, unmapNothing, options().get()));
}

TiffPieces::TiffPieces(int fd, const std::string& name, std::int64_t maxPieceBytes) : maxPieceBytes_(maxPieceBytes)
{
    struct stat status {};
    // If the size cannot be had, fileSize_ stays -1 and pieceCutShort lets every piece through to
    // the library.
    if (::fstat(fd, &status) == 0)
        fileSize_ = std::int64_t(status.st_size);
    tif_.reset(TIFFFdOpenExt(fd, name.c_str(), "rm", options().get()));
    // A failed open leaves the descriptor with the caller, so it is closed here; after a
    // successful one TIFFClose does it.
    if (!tif_)
        ::close(fd);
}

TiffPieces::~TiffPieces() = default;

TiffPieces::Options TiffPieces::options()
{
    Options options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    // The factor of two leaves room for a piece at the limit stored as four 16-bit samples, which
    // takes 8 bytes a pixel against 4 in the raster.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), maxPieceBytes_ * 2);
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
        // Without the tag the default is the largest 32-bit value, meaning one strip for
        // everything; the minimum below brings it down to the picture's height.
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &layout.pieceHeight);
        layout.pieceHeight = std::min(layout.pieceHeight, layout.height);
    }
    return layout;
}

bool TiffPieces::fits(const TiffLayout& layout) const
{
    // A zero width or height must be refused, as walk advances by these values and would never
    // finish. The 4 is the bytes of a decoded pixel: a 1024 x 1024 piece needs 4 MiB.
    return layout.pieceWidth > 0 && layout.pieceHeight > 0 &&
           std::int64_t(layout.pieceWidth) * layout.pieceHeight * 4 <= maxPieceBytes_;
}

std::optional<std::uint32_t> TiffPieces::pieceCutShort(const TiffLayout& layout, const TiffPieceArea& area) const
{
    TIFF* tif = tif_.get();
    std::uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // Samples stored apart lie in a piece each.
    const std::uint16_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    for (std::uint16_t plane = 0; plane < planes; ++plane) {
        const std::uint32_t piece = layout.tiled ? TIFFComputeTile(tif, area.x, area.y, 0, plane)
                                                 : TIFFComputeStrip(tif, area.y, plane);
        const std::uint64_t offset = TIFFGetStrileOffset(tif, piece);
        const std::uint64_t bytes = TIFFGetStrileByteCount(tif, piece);
        // Subtracting only once the offset is known to lie inside the file avoids a sum that could
        // wrap. In a file of 1000 bytes, offset 900 with 200 bytes is cut short, since only 100
        // remain.
        if (fileSize_ >= 0 && (offset > std::uint64_t(fileSize_) || bytes > std::uint64_t(fileSize_) - offset))
            return piece;
    }
    return std::nullopt;
}

TiffPieces::Walk TiffPieces::walk(const TiffLayout& layout, const std::function<bool(const TiffPiece&)>& visit,
                                  const std::function<bool(const TiffPieceArea&)>& wanted,
                                  const std::function<bool()>& stopped, TiffWalkFailure* failure) const
{
    TiffWalkFailure ignored;
    TiffWalkFailure& why = failure ? *failure : ignored;
    // Cleared first, so a failure object used for an earlier walk does not carry its old reason
    // over.
    why = {};
    if (!tif_ || !fits(layout))
        return Walk::Damaged;
    // Each piece overwrites the one before, so a visitor must copy the pixels it wants to keep
    // before it returns.
    std::vector<std::uint32_t> raster(std::size_t(layout.pieceWidth) * layout.pieceHeight);
    // The counters are 64 bits wide because a 32-bit one could wrap past the last piece of a very
    // large picture and start over.
    for (std::uint64_t y = 0; y < layout.height; y += layout.pieceHeight) {
        const auto rows = std::uint32_t(std::min<std::uint64_t>(layout.pieceHeight, layout.height - y));
        for (std::uint64_t x = 0; x < layout.width; x += layout.pieceWidth) {
            if (stopped && stopped())
                return Walk::Stopped;
            // At the right edge the columns are clipped: with 256-pixel tiles and a width of 1000,
            // the tile at x = 768 has 232.
            const TiffPieceArea area{std::uint32_t(x), std::uint32_t(y),
                                     std::uint32_t(std::min<std::uint64_t>(layout.pieceWidth, layout.width - x)),
                                     rows};
            // A piece passed over here is neither checked nor decoded, so damage in it does not
            // end the walk.
            if (wanted && !wanted(area))
                continue;
            const std::uint32_t piece = layout.tiled ? TIFFComputeTile(tif_.get(), area.x, area.y, 0, 0)
                                                     : TIFFComputeStrip(tif_.get(), area.y, 0);
            if (const std::optional<std::uint32_t> cut = pieceCutShort(layout, area)) {
                why = {TiffWalkFailure::CutShort, *cut, {}};
                return Walk::Damaged;
            }
            // The final 1 asks the library to stop at the first error instead of returning a
            // partly decoded piece as a success.
            const int read = layout.tiled ? TIFFReadRGBATileExt(tif_.get(), area.x, area.y, raster.data(), 1)
                                          : TIFFReadRGBAStripExt(tif_.get(), area.y, raster.data(), 1);
            if (!read) {
                // libraryError_ keeps the earliest message, so it describes this piece only if
                // none was left from before; forgetError() clears it between walks.
                why = {TiffWalkFailure::Library, piece, libraryError_};
                return Walk::Damaged;
            }
            // A tile is decoded whole, an image's last strip as the rows left.
            if (!visit(TiffPiece(area, raster.data(), layout.pieceWidth, layout.tiled ? layout.pieceHeight : rows))) {
                why = {TiffWalkFailure::Refused, piece, {}};
                return Walk::Damaged;
            }
        }
    }
    return Walk::Read;
}

}  // namespace Tarnel
