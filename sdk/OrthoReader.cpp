#include "sdk/OrthoReader.h"

#include <QFile>
#include <QImageReader>

namespace orvanesdk {

SPtr<Mosaic> readOrtho(const std::string& path, const EngineSettings& settings, const std::shared_ptr<EngineLog>& log,
                       std::string& error)
{
    const QString name = QString::fromLocal8Bit(path.c_str());
    QImageReader reader(name);
    const QImage image = reader.read();
    if (image.isNull()) {
        error = "Can not read " + path + ": " + reader.errorString().toLocal8Bit().toStdString();
        return nullptr;
    }
    const QString worldName = name.left(name.lastIndexOf('.')) + ".tfw";
    QFile worldFile(worldName);
    WorldPlacement where;
    if (!worldFile.open(QIODevice::ReadOnly) ||
        !WorldPlacement::fromWorldFileText(worldFile.readAll().toStdString(), where)) {
        error = "No usable world file " + worldName.toLocal8Bit().toStdString() + "; " + path +
                " can not be placed on the map.";
        return nullptr;
    }
    auto mosaic = std::make_shared<Mosaic>(
        settings.coordinate, std::min(settings.minZoom, where.zoom), where.zoom,
        TileStorage{settings.cacheFolder, std::size_t(settings.cacheMB) << 20, log});
    mosaic->place(image, where);
    return mosaic;
}

}  // namespace orvanesdk
