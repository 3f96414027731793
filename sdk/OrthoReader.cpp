#include "sdk/OrthoReader.h"

#include "framework/util/BoundedRead.h"
#include "framework/util/InputFile.h"
#include "framework/util/SidecarFiles.h"
#include "project/frame/PictureFile.h"
#include "sdk/EngineLog.h"

#include <QImage>

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace orvanesdk {
namespace {

// What one strip or tile may decode to: small enough to be read in a
// moment, so that a stop is answered soon.
constexpr std::int64_t kMaxPieceBytes = 16 << 20;

// The first message the library gives for the file, kept for the error.
int keepFirstError(TIFF*, void* userData, const char*, const char* format, va_list args)
{
    auto* error = static_cast<std::string*>(userData);
    if (error->empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        *error = text;
    }
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

// Opens the file through the guard, as TIFF only; empty, with the reason,
// otherwise. Memory mapping is left out: a file cut short while mapped
// would end the program.
TiffFile openTiff(const std::string& path, std::string& libraryError, std::string& error)
{
    Tarnel::InputFile input(path);
    if (!input.isOpen()) {
        error = "Can not read " + path + ": it is missing or no regular file.";
        return nullptr;
    }
    char head[8] = {};
    const ssize_t got = ::pread(input.descriptor(), head, sizeof head, 0);
    if (got <= 0 || signatureFormat(QByteArray(head, int(got))) != "tiff") {
        error = "Can not read " + path + ": it is no TIFF image.";
        return nullptr;
    }
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                        TIFFOpenOptionsFree);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxPieceBytes * 2);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepFirstError, &libraryError);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    const int fd = input.release();
    TiffFile tif(TIFFFdOpenExt(fd, path.c_str(), "rm", options.get()));
    if (!tif) {
        ::close(fd);
        error = "Can not read " + path + ": " + (libraryError.empty() ? "no TIFF image" : libraryError) + ".";
    }
    return tif;
}

// Copies a piece that the library gave bottom row first into the image at
// (x, y), as far as the image reaches, with its alpha no longer multiplied
// in.
void copyPiece(const std::vector<std::uint32_t>& raster, std::uint32_t pieceWidth, std::uint32_t rows, QImage& image,
               std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t width = std::min<std::uint32_t>(pieceWidth, std::uint32_t(image.width()) - x);
    for (std::uint32_t r = 0; r < rows && y + r < std::uint32_t(image.height()); ++r) {
        const std::uint32_t* in = raster.data() + std::size_t(rows - 1 - r) * pieceWidth;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y + r))) + x;
        for (std::uint32_t c = 0; c < width; ++c)
            out[c] = qUnpremultiply(qRgba(int(TIFFGetR(in[c])), int(TIFFGetG(in[c])), int(TIFFGetB(in[c])),
                                          int(TIFFGetA(in[c]))));
    }
}

// Decodes the whole image a strip or a tile at a time; false, with the
// reason, when a piece is too large or cannot be read, or when `stopped`.
bool decode(TIFF* tif, QImage& image, const std::function<bool()>& stopped, const std::string& path,
            const std::string& libraryError, std::string& error)
{
    const std::uint32_t width = std::uint32_t(image.width()), height = std::uint32_t(image.height());
    std::uint32_t pieceWidth = width, pieceHeight = 0;
    const bool tiled = TIFFIsTiled(tif);
    if (tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &pieceWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &pieceHeight);
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &pieceHeight);
        pieceHeight = std::min(pieceHeight, height);
    }
    if (pieceWidth == 0 || pieceHeight == 0 || std::int64_t(pieceWidth) * pieceHeight * 4 > kMaxPieceBytes) {
        error = "Can not read " + path + ": its " + (tiled ? "tiles" : "strips") + " of " +
                std::to_string(pieceWidth) + " x " + std::to_string(pieceHeight) +
                " pixels are too large to be read a piece at a time.";
        return false;
    }
    std::vector<std::uint32_t> raster(std::size_t(pieceWidth) * pieceHeight);
    for (std::uint32_t y = 0; y < height; y += pieceHeight) {
        for (std::uint32_t x = 0; x < width; x += pieceWidth) {
            if (stopped && stopped()) {
                error = "Reading " + path + " was ended: the engine is stopping.";
                return false;
            }
            const int read = tiled ? TIFFReadRGBATileExt(tif, x, y, raster.data(), 1)
                                   : TIFFReadRGBAStripExt(tif, y, raster.data(), 1);
            if (!read) {
                error = "Can not read " + path + ": " + (libraryError.empty() ? "a piece is damaged" : libraryError) +
                        ".";
                return false;
            }
            // A partial last strip holds only the rows left.
            copyPiece(raster, pieceWidth, tiled ? pieceHeight : std::min(pieceHeight, height - y), image, x, y);
            if (!tiled)
                break;
        }
    }
    return true;
}

}  // namespace

SPtr<Mosaic> readOrtho(const std::string& path, const EngineSettings& settings, const std::shared_ptr<EngineLog>& log,
                       std::string& error, const std::function<bool()>& stopped)
{
    std::string libraryError;
    const TiffFile tif = openTiff(path, libraryError, error);
    if (!tif)
        return nullptr;
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) ||
        width == 0 || height == 0) {
        error = "Can not read " + path + ": it states no size.";
        return nullptr;
    }
    const std::string breach = pictureSizeBreach(
        QSize(int(std::min<std::uint32_t>(width, INT32_MAX)), int(std::min<std::uint32_t>(height, INT32_MAX))),
        {std::min<std::int64_t>(maxPicturePixels(), kMaxOrthoPixels), "an ortho image may have"});
    if (!breach.empty()) {
        error = "Can not read " + path + ": it " + breach + ".";
        return nullptr;
    }

    Tarnel::Sidecars sidecars;
    std::string worldText, why;
    WorldPlacement where;
    if (!Tarnel::sidecarsOf(path, sidecars) ||
        Tarnel::readBounded(sidecars.worldFile, WorldPlacement::FileLimit, worldText, why) !=
            Tarnel::ReadResult::Read ||
        !WorldPlacement::fromWorldFileText(worldText, where)) {
        error = "No usable world file " + sidecars.worldFile + "; " + path + " can not be placed on the map.";
        return nullptr;
    }

    // Said before the pixels are read: a large image takes a while.
    if (log)
        log->write("Reading " + path + ": " + std::to_string(width) + " x " + std::to_string(height) + " pixels.");
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull()) {
        error = "Can not read " + path + ": there is no memory for its pixels.";
        return nullptr;
    }
    if (!decode(tif.get(), image, stopped, path, libraryError, error))
        return nullptr;
    auto mosaic = std::make_shared<Mosaic>(
        settings.coordinate, std::min(settings.minZoom, where.zoom), where.zoom,
        TileStorage{settings.cacheFolder, std::size_t(settings.cacheMB) << 20, log});
    if (!mosaic->place(image, where, stopped)) {
        error = "Reading " + path + " was ended: the engine is stopping.";
        return nullptr;
    }
    return mosaic;
}

}  // namespace orvanesdk
