#include "sdk/OrthoReader.h"

#include "framework/image/PictureSignature.h"
#include "framework/util/BoundedRead.h"
#include "framework/util/InputFile.h"
#include "framework/util/SidecarFiles.h"
#include "project/frame/PictureFile.h"
#include "sdk/EngineLog.h"
#include "sdk/OrthoLevels.h"
#include "sdk/OrthoWorldFile.h"
#include "sdk/PieceReducer.h"
#include "sdk/TileGrid.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace orvanesdk {
namespace {

using Tarnel::TiffLayout;
using Tarnel::TiffPiece;
using Tarnel::TiffPieces;
using Tarnel::TiffWalkFailure;

// What one strip or tile may decode to: small enough to be read in a
// moment, so that a stop is answered soon.
constexpr std::int64_t kMaxPieceBytes = 16 << 20;
// The sums a reduction keeps beside the shown image, a band of shown rows
// as high as a row of pieces: an image of very wide rows is reduced further.
constexpr std::uint64_t kMaxSumBytes = 64 << 20;
// The most halvings done while reading: sums of 8-bit values over boxes of
// 4096 x 4096 pixels still fit in 32 bits.
constexpr int kMaxReadShift = 12;

QString name(const std::string& path)
{
    return QString::fromLocal8Bit(path.c_str());
}

std::string local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QString number(std::int64_t value)
{
    return QString::number(value);
}

QString noTiffImage(const std::string& path)
{
    return QCoreApplication::translate("OrthoReader", "Can not read %1: it is no TIFF image.").arg(name(path));
}

std::string noMemory(const std::string& path)
{
    return local(
        QCoreApplication::translate("OrthoReader", "Can not read %1: there is no memory for its pixels.").arg(name(path)));
}

std::string endedByStop(const std::string& path)
{
    return local(
        QCoreApplication::translate("OrthoReader", "Reading %1 was ended: the engine is stopping.").arg(name(path)));
}

// `reason`, followed by the library's own words when it said any: they are
// English whatever the language, and quoted as its.
std::string libraryFailure(const std::string& libraryError, const QString& reason)
{
    if (libraryError.empty())
        return local(reason);
    return local(QCoreApplication::translate("OrthoReader", "%1 (libtiff: %2)")
                     .arg(reason, QString::fromLocal8Bit(libraryError.c_str())));
}

// A BigTIFF, which the library reads as well as a classic TIFF: orthos
// above 4 GB are written so.
bool isBigTiff(const char* head, ssize_t size)
{
    return size >= 4 && (std::equal(head, head + 4, "II\x2B\0") || std::equal(head, head + 4, "MM\0\x2B"));
}

// The guarded file's descriptor when it is a TIFF; -1, with the reason,
// otherwise.
int openTiff(const std::string& path, std::string& error)
{
    Tarnel::InputFile input(path);
    if (!input.isOpen()) {
        error = local(QCoreApplication::translate("OrthoReader", "Can not read %1: it is missing or no regular file.")
                          .arg(name(path)));
        return -1;
    }
    char head[8] = {};
    const ssize_t got = ::pread(input.descriptor(), head, sizeof head, 0);
    const char* format = got > 0 ? Tarnel::pictureSignature(std::string_view(head, std::size_t(got))) : nullptr;
    if (got <= 0 || ((!format || std::string_view(format) != "tiff") && !isBigTiff(head, got))) {
        error = local(noTiffImage(path));
        return -1;
    }
    return input.release();
}

// Which level of the file is read, how much it is reduced while read, and
// where the shown image lies.
struct View {
    const OrthoLevel* level = nullptr;
    int shift = 0;  // of the shown image against the full one
    // Where the level's first pixel lies in the box of its first shown pixel.
    std::uint32_t offsetX = 0, offsetY = 0;
    std::uint32_t width = 0, height = 0;
    WorldPlacement place;
};

// value / 2^shift, rounded down also below zero.
std::int64_t floorShift(std::int64_t value, int shift)
{
    return value >= 0 ? value >> shift : -((-value + (std::int64_t(1) << shift) - 1) >> shift);
}

// The finest view that keeps within the pixel limits; false when none
// does. A reduced copy's first pixel is taken to lie where the full image's
// first pixel lies, to the nearest of its own pixels; an image reduced
// while it is read keeps its exact place.
bool chooseView(const std::vector<OrthoLevel>& levels, const WorldPlacement& where, View& view)
{
    const std::int64_t limit = std::min(maxPicturePixels(), kMaxOrthoPixels);
    for (int shift = 0; shift <= where.zoom; ++shift) {
        const OrthoLevel& level = levelFor(levels, shift);
        const int reduce = shift - level.shift;
        if (reduce > kMaxReadShift)
            return false;
        if (std::int64_t(level.layout.width) * level.layout.height > kMaxReadOrthoPixels)
            continue;
        const std::int64_t half = level.shift > 0 ? std::int64_t(1) << (level.shift - 1) : 0;
        const std::int64_t levelLeft = floorShift(where.left + half, level.shift);
        const std::int64_t levelTop = floorShift(where.top + half, level.shift);
        const std::int64_t left = floorShift(levelLeft, reduce), top = floorShift(levelTop, reduce);
        const auto offsetX = std::uint32_t(levelLeft - left * (std::int64_t(1) << reduce));
        const auto offsetY = std::uint32_t(levelTop - top * (std::int64_t(1) << reduce));
        const std::uint32_t width = PieceReducer::shownSide(level.layout.width, reduce, offsetX);
        const std::uint32_t height = PieceReducer::shownSide(level.layout.height, reduce, offsetY);
        if (std::int64_t(width) * height > limit ||
            PieceReducer::sumBytes(width, reduce, level.layout.pieceHeight) > kMaxSumBytes)
            continue;
        view = {&level, shift, offsetX, offsetY, width, height, {where.zoom - shift, left, top}};
        return true;
    }
    return false;
}

// What the log says before the pixels are read: a large image takes a
// while.
QString readingMessage(const std::string& path, const OrthoLevel& full, const View& view)
{
    const QString file = name(path), width = number(full.layout.width), height = number(full.layout.height);
    if (view.shift == 0)
        return QCoreApplication::translate("OrthoReader", "Reading %1: %2 x %3 pixels, shown at full resolution.")
            .arg(file, width, height);
    const QString shownWidth = number(view.width), shownHeight = number(view.height);
    const QString part = number(std::int64_t(1) << view.shift);
    if (view.level->shift == 0)
        return QCoreApplication::translate("OrthoReader",
                                           "Reading %1: %2 x %3 pixels, shown at %4 x %5 pixels, 1/%6 of their "
                                           "resolution.")
            .arg(file, width, height, shownWidth, shownHeight, part);
    return QCoreApplication::translate("OrthoReader",
                                       "Reading %1: %2 x %3 pixels, shown at %4 x %5 pixels, 1/%6 of their "
                                       "resolution, from the file's own copy of %7 x %8 pixels.")
        .arg(file, width, height, shownWidth, shownHeight, part, number(view.level->layout.width),
             number(view.level->layout.height));
}

// False, with the reason, when the layout's pieces cannot be read one at a
// time.
bool piecesReadable(const TiffPieces& file, const TiffLayout& layout, const std::string& path, std::string& error)
{
    if (file.fits(layout))
        return true;
    const QString text =
        layout.tiled ? QCoreApplication::translate("OrthoReader", "Can not read %1: its tiles of %2 x %3 pixels are "
                                                                  "too large to be read a piece at a time.")
                     : QCoreApplication::translate("OrthoReader", "Can not read %1: its strips of %2 x %3 pixels are "
                                                                  "too large to be read a piece at a time.");
    error = local(text.arg(name(path), number(layout.pieceWidth), number(layout.pieceHeight)));
    return false;
}

// Why a walk over the pieces of `path` ended early.
std::string walkFailure(const std::string& path, bool tiled, const TiffWalkFailure& failure)
{
    const QString file = name(path), piece = number(failure.piece);
    switch (failure.kind) {
    case TiffWalkFailure::CutShort:
        return local((tiled ? QCoreApplication::translate("OrthoReader",
                                                          "Can not read %1: the file ends inside its tile %2.")
                            : QCoreApplication::translate("OrthoReader",
                                                          "Can not read %1: the file ends inside its strip %2."))
                         .arg(file, piece));
    case TiffWalkFailure::Refused:
        return local(
            QCoreApplication::translate("OrthoReader", "Can not read %1: its pieces came out of order at piece %2.")
                .arg(file, piece));
    case TiffWalkFailure::Library:
    case TiffWalkFailure::None:
        break;
    }
    return libraryFailure(failure.libraryError,
                          (tiled ? QCoreApplication::translate("OrthoReader", "Can not read %1: its tile %2 is damaged.")
                                 : QCoreApplication::translate("OrthoReader",
                                                               "Can not read %1: its strip %2 is damaged."))
                              .arg(file, piece));
}

// The view's image, read from the current directory (the view's level); null,
// with the reason, when it cannot be read or when `stopped`.
QImage readView(const TiffPieces& file, const View& view, const std::function<bool()>& stopped,
                const std::string& path, std::string& error)
{
    const TiffLayout& layout = view.level->layout;
    if (!piecesReadable(file, layout, path, error))
        return QImage();
    PieceReducer reducer(layout.width, layout.height, view.shift - view.level->shift, view.offsetX, view.offsetY,
                         layout.pieceHeight);
    if (reducer.image().isNull()) {
        error = noMemory(path);
        return QImage();
    }
    TiffWalkFailure failure;
    switch (file.walk(
        layout, [&reducer](const TiffPiece& piece) { return reducer.add(piece); }, {}, stopped, &failure)) {
    case TiffPieces::Walk::Stopped:
        error = endedByStop(path);
        return QImage();
    case TiffPieces::Walk::Damaged:
        error = walkFailure(path, layout.tiled, failure);
        return QImage();
    case TiffPieces::Walk::Read:
        break;
    }
    if (!reducer.finish()) {
        error = local(QCoreApplication::translate("OrthoReader", "Can not read %1: some of its rows were never read.")
                          .arg(name(path)));
        return QImage();
    }
    return reducer.image();
}

// An ortho whose pixels are not those of a zoom level: read reduced as far
// as the level's pixels leave room for, then resampled onto that level.
struct Resampling {
    View view;       // what is read of the file (its place unused)
    QRectF source;   // the full image's extent on what is read
    QRectF target;   // and on the resampled image
    WorldPlacement place;
    int width = 0, height = 0;
};

// The finest level, from the one nearest the image's pixel size down, whose
// resampled image and what is read for it keep within the pixel limits
// together; false when none does.
bool chooseResampling(const std::vector<OrthoLevel>& levels, const OrthoWorld& world, Resampling& out)
{
    const std::int64_t limit = std::min(maxPicturePixels(), kMaxOrthoPixels);
    const TiffLayout& full = levels.front().layout;
    const double half = TileGrid::kHalfWorldMetres;
    const double finest = std::min(world.pixelWidth, world.pixelHeight);
    const double coarsest = std::max(world.pixelWidth, world.pixelHeight);
    const int nearest =
        std::clamp(int(std::lround(std::log2(TileGrid::metresPerPixel(0) / finest))), 0, kFinestZoom);
    for (int zoom = nearest; zoom >= 0; --zoom) {
        const double metres = TileGrid::metresPerPixel(zoom);
        // The file's pixels are merged while read only as far as the merged
        // ones stay no coarser than the level's.
        const double ratio = metres / coarsest;
        const int shift = ratio >= 2 ? int(std::floor(std::log2(ratio))) : 0;
        const OrthoLevel& level = levelFor(levels, shift);
        const int reduce = shift - level.shift;
        if (reduce > kMaxReadShift)
            return false;
        if (std::int64_t(level.layout.width) * level.layout.height > kMaxReadOrthoPixels)
            continue;
        const std::uint32_t readWidth = PieceReducer::shownSide(level.layout.width, reduce, 0);
        const std::uint32_t readHeight = PieceReducer::shownSide(level.layout.height, reduce, 0);
        const double x0 = (world.left + half) / metres, y0 = (half - world.top) / metres;
        const double x1 = x0 + full.width * world.pixelWidth / metres;
        const double y1 = y0 + full.height * world.pixelHeight / metres;
        const auto left = std::int64_t(std::floor(x0)), top = std::int64_t(std::floor(y0));
        const std::int64_t width = std::int64_t(std::ceil(x1)) - left, height = std::int64_t(std::ceil(y1)) - top;
        if (std::int64_t(readWidth) * readHeight + width * height > limit ||
            PieceReducer::sumBytes(readWidth, reduce, level.layout.pieceHeight) > kMaxSumBytes)
            continue;
        const double part = std::ldexp(1.0, -reduce);
        out.view = {&level, shift, 0, 0, readWidth, readHeight, {}};
        out.source = QRectF(0, 0, level.layout.width * part, level.layout.height * part);
        out.target = QRectF(x0 - double(left), y0 - double(top), x1 - x0, y1 - y0);
        out.place = {zoom, left, top};
        out.width = int(width);
        out.height = int(height);
        return true;
    }
    return false;
}

// What is read, laid on the level's pixels, each taken between the four
// nearest read ones; null when there is no memory for it.
QImage resample(const QImage& read, const Resampling& resampling)
{
    QImage image(resampling.width, resampling.height, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(resampling.target, read, resampling.source);
    return image;
}

QString resamplingMessage(const std::string& path, const TiffLayout& full, const OrthoWorld& world,
                          const Resampling& resampling)
{
    return QCoreApplication::translate("OrthoReader",
                                       "Reading %1: %2 x %3 pixels of %4 x %5 m, resampled onto zoom level %6 at "
                                       "%7 x %8 pixels.")
        .arg(name(path), number(full.width), number(full.height), QString::number(world.pixelWidth, 'g', 6),
             QString::number(world.pixelHeight, 'g', 6), number(resampling.place.zoom), number(resampling.width),
             number(resampling.height));
}

// False when a coordinate system file lies beside the image and names a
// projection other than the map's. Without one the image is taken to be in
// Web Mercator, as the mosaic exports them.
bool inMapProjection(const std::string& prjFile)
{
    static const Tarnel::ReadLimit limit{"coordinate system file", 64 * 1024};
    std::string text, why;
    if (Tarnel::readBounded(prjFile, limit, text, why) == Tarnel::ReadResult::Unopened)
        return true;
    return namesWebMercator(text);
}

// Where the world file beside `path` places it, on a level's pixels
// (`onGrid`) or resampled (`world`); false, with the reason, when it can
// not be placed on the map.
bool placement(const std::string& path, const TiffLayout& full, bool& onGrid, WorldPlacement& where,
               OrthoWorld& world, std::string& error)
{
    Tarnel::Sidecars sidecars;
    std::string worldText, why;
    const auto unusable = [&] {
        error = local(QCoreApplication::translate("OrthoReader",
                                                  "No usable world file %1; %2 can not be placed on the map.")
                          .arg(name(sidecars.worldFile), name(path)));
        return false;
    };
    if (!Tarnel::sidecarsOf(path, sidecars) ||
        Tarnel::readBounded(sidecars.worldFile, WorldPlacement::FileLimit, worldText, why) !=
            Tarnel::ReadResult::Read)
        return unusable();
    if (!inMapProjection(sidecars.coordinateSystem)) {
        error = local(QCoreApplication::translate("OrthoReader",
                                                  "%1 can not be placed on the map: %2 names a projection other "
                                                  "than the map's (Web Mercator).")
                          .arg(name(path), name(sidecars.coordinateSystem)));
        return false;
    }
    onGrid = WorldPlacement::fromWorldFileText(worldText, where);
    if (onGrid)
        return true;
    switch (OrthoWorld::fromText(worldText, world)) {
    case OrthoWorld::NotNumbers:
        return unusable();
    case OrthoWorld::NotNorthUp:
        error = local(QCoreApplication::translate("OrthoReader",
                                                  "%1 can not be placed on the map: its world file %2 turns or "
                                                  "mirrors it, and the map shows images north up.")
                          .arg(name(path), name(sidecars.worldFile)));
        return false;
    case OrthoWorld::Usable:
        break;
    }
    if (!world.withinMap(full.width, full.height)) {
        error = local(QCoreApplication::translate("OrthoReader",
                                                  "%1 can not be placed on the map: its world file %2 puts it "
                                                  "beyond the map's edge.")
                          .arg(name(path), name(sidecars.worldFile)));
        return false;
    }
    return true;
}

}  // namespace

SPtr<Mosaic> readOrtho(const std::string& path, const EngineSettings& settings, const std::shared_ptr<EngineLog>& log,
                       std::string& error, const std::function<bool()>& stopped)
{
    const int fd = openTiff(path, error);
    if (fd < 0)
        return nullptr;
    TiffPieces file(fd, path, kMaxPieceBytes);
    if (!file.tiff()) {
        error = libraryFailure(file.libraryError(), noTiffImage(path));
        return nullptr;
    }
    const std::vector<OrthoLevel> levels = orthoLevels(file);
    if (levels.empty()) {
        error =
            local(QCoreApplication::translate("OrthoReader", "Can not read %1: it states no size.").arg(name(path)));
        return nullptr;
    }
    const OrthoLevel& full = levels.front();

    bool onGrid = false;
    WorldPlacement where;
    OrthoWorld world;
    if (!placement(path, full.layout, onGrid, where, world, error))
        return nullptr;
    View view;
    Resampling resampling;
    if (onGrid ? !chooseView(levels, where, view) : !chooseResampling(levels, world, resampling)) {
        error = local(QCoreApplication::translate("OrthoReader",
                                                  "Can not read %1: it states %2 x %3 pixels, more than an ortho "
                                                  "image may have (%4), and holds no reduced-resolution copy that "
                                                  "may be read in their place.")
                          .arg(name(path), number(full.layout.width), number(full.layout.height),
                               number(kMaxReadOrthoPixels)));
        return nullptr;
    }
    if (!onGrid)
        view = resampling.view;
    // What the library said of the other directories is no concern of the
    // one read.
    file.forgetError();
    if (!TIFFSetSubDirectory(file.tiff(), view.level->directory)) {
        error = libraryFailure(file.libraryError(), noTiffImage(path));
        return nullptr;
    }
    if (log)
        log->write(local(onGrid ? readingMessage(path, full, view)
                                : resamplingMessage(path, full.layout, world, resampling)));
    QImage image = readView(file, view, stopped, path, error);
    if (image.isNull())
        return nullptr;
    if (!onGrid) {
        image = resample(image, resampling);
        if (image.isNull()) {
            error = noMemory(path);
            return nullptr;
        }
    }
    const WorldPlacement& place = onGrid ? view.place : resampling.place;
    auto mosaic = std::make_shared<Mosaic>(
        settings.coordinate, std::min(settings.minZoom, place.zoom), place.zoom,
        TileStorage{settings.cacheFolder, std::size_t(settings.cacheMB) << 20, log});
    if (!mosaic->place(image, place, stopped)) {
        error = endedByStop(path);
        return nullptr;
    }
    return mosaic;
}

}  // namespace orvanesdk
