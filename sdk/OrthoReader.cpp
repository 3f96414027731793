#include "sdk/OrthoReader.h"

#include "framework/util/BoundedRead.h"
#include "framework/util/InputFile.h"
#include "framework/util/SidecarFiles.h"
#include "project/frame/PictureFile.h"
#include "sdk/EngineLog.h"
#include "sdk/OrthoLevels.h"
#include "sdk/PieceReducer.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <tiffio.h>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace orvanesdk {
namespace {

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

std::string endedByStop(const std::string& path)
{
    return local(
        QCoreApplication::translate("OrthoReader", "Reading %1 was ended: the engine is stopping.").arg(name(path)));
}

// "Can not read <path>: " and the library's words, or `otherwise` when it
// said nothing.
std::string libraryFailure(const std::string& path, const std::string& libraryError, const QString& otherwise)
{
    if (libraryError.empty())
        return local(otherwise);
    return local(QCoreApplication::translate("OrthoReader", "Can not read %1: %2.")
                     .arg(name(path), QString::fromLocal8Bit(libraryError.c_str())));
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
    if (got <= 0 || (signatureFormat(QByteArray(head, int(got))) != "tiff" && !isBigTiff(head, got))) {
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
        error = local(QCoreApplication::translate("OrthoReader", "Can not read %1: there is no memory for its pixels.")
                          .arg(name(path)));
        return QImage();
    }
    switch (file.walk(layout, [&reducer](const TiffPiece& piece) { reducer.add(piece); }, {}, stopped)) {
    case TiffPieces::Walk::Stopped:
        error = endedByStop(path);
        return QImage();
    case TiffPieces::Walk::Damaged:
        error = libraryFailure(
            path, file.libraryError(),
            QCoreApplication::translate("OrthoReader", "Can not read %1: a piece is damaged.").arg(name(path)));
        return QImage();
    case TiffPieces::Walk::Read:
        break;
    }
    reducer.finish();
    return reducer.image();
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
        error = libraryFailure(path, file.libraryError(), noTiffImage(path));
        return nullptr;
    }
    const std::vector<OrthoLevel> levels = orthoLevels(file);
    if (levels.empty()) {
        error =
            local(QCoreApplication::translate("OrthoReader", "Can not read %1: it states no size.").arg(name(path)));
        return nullptr;
    }
    const OrthoLevel& full = levels.front();

    Tarnel::Sidecars sidecars;
    std::string worldText, why;
    WorldPlacement where;
    if (!Tarnel::sidecarsOf(path, sidecars) ||
        Tarnel::readBounded(sidecars.worldFile, WorldPlacement::FileLimit, worldText, why) !=
            Tarnel::ReadResult::Read ||
        !WorldPlacement::fromWorldFileText(worldText, where)) {
        error = local(QCoreApplication::translate("OrthoReader",
                                                  "No usable world file %1; %2 can not be placed on the map.")
                          .arg(name(sidecars.worldFile), name(path)));
        return nullptr;
    }

    View view;
    if (!chooseView(levels, where, view)) {
        error = local(QCoreApplication::translate("OrthoReader",
                                                  "Can not read %1: it states %2 x %3 pixels, more than an ortho "
                                                  "image may have (%4), and holds no reduced-resolution copy that "
                                                  "may be read in their place.")
                          .arg(name(path), number(full.layout.width), number(full.layout.height),
                               number(kMaxReadOrthoPixels)));
        return nullptr;
    }
    // What the library said of the other directories is no concern of the
    // one read.
    file.forgetError();
    if (!TIFFSetSubDirectory(file.tiff(), view.level->directory)) {
        error = libraryFailure(path, file.libraryError(), noTiffImage(path));
        return nullptr;
    }
    if (log)
        log->write(local(readingMessage(path, full, view)));
    const QImage image = readView(file, view, stopped, path, error);
    if (image.isNull())
        return nullptr;
    auto mosaic = std::make_shared<Mosaic>(
        settings.coordinate, std::min(settings.minZoom, view.place.zoom), view.place.zoom,
        TileStorage{settings.cacheFolder, std::size_t(settings.cacheMB) << 20, log});
    if (!mosaic->place(image, view.place, stopped)) {
        error = endedByStop(path);
        return nullptr;
    }
    return mosaic;
}

}  // namespace orvanesdk
