#include "sdk/OrthoReader.h"

#include "framework/util/BoundedRead.h"
#include "project/frame/PictureFile.h"

#include <QImageReader>

namespace orvanesdk {

namespace {

// Six numbers, one a line.
const Tarnel::ReadLimit kWorldFileLimit{"world file", 4096};

}  // namespace

SPtr<Mosaic> readOrtho(const std::string& path, const EngineSettings& settings, const std::shared_ptr<EngineLog>& log,
                       std::string& error)
{
    // Through the guard: a named pipe would hold the engine's worker, and
    // the window's close that waits for it, for ever.
    QFile file;
    if (!openPictureFile(file, path)) {
        error = "Can not read " + path + ": it is missing or no regular file.";
        return nullptr;
    }
    QImageReader reader(&file);
    const QSize stated = reader.size();
    if (!stated.isValid()) {
        error = "Can not read " + path + ": " + reader.errorString().toLocal8Bit().toStdString();
        return nullptr;
    }
    // A few megabytes of compressed TIFF can state gigabytes of pixels.
    const std::string breach = pictureSizeBreach(stated, photoPixelLimit());
    if (!breach.empty()) {
        error = "Can not read " + path + ": it " + breach + ".";
        return nullptr;
    }

    const std::string worldPath = path.substr(0, path.rfind('.')) + ".tfw";
    std::string worldText, why;
    WorldPlacement where;
    if (Tarnel::readBounded(worldPath, kWorldFileLimit, worldText, why) != Tarnel::ReadResult::Read ||
        !WorldPlacement::fromWorldFileText(worldText, where)) {
        error = "No usable world file " + worldPath + "; " + path + " can not be placed on the map.";
        return nullptr;
    }

    const QImage image = reader.read();
    if (image.isNull()) {
        error = "Can not read " + path + ": " + reader.errorString().toLocal8Bit().toStdString();
        return nullptr;
    }
    auto mosaic = std::make_shared<Mosaic>(
        settings.coordinate, std::min(settings.minZoom, where.zoom), where.zoom,
        TileStorage{settings.cacheFolder, std::size_t(settings.cacheMB) << 20, log});
    mosaic->place(image, where);
    return mosaic;
}

}  // namespace orvanesdk
