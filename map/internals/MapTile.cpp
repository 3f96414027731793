#include "map/internals/MapTile.h"

#include <QMutexLocker>

namespace internals {

MapTile& MapTile::operator=(const MapTile& other)
{
    zoom = other.zoom;
    pos = other.pos;
    return *this;
}

QList<QByteArray> MapTile::Layers() const
{
    QMutexLocker lock(&tileMutex_);
    return layers_;
}

int MapTile::LayerCount() const
{
    QMutexLocker lock(&tileMutex_);
    return layers_.size();
}

void MapTile::AddLayer(const QByteArray& image)
{
    QMutexLocker lock(&tileMutex_);
    layers_.append(image);
}

void MapTile::ClearLayers()
{
    QMutexLocker lock(&tileMutex_);
    layers_.clear();
}

}  // namespace internals
