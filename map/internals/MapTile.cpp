/*
 * Keeps a tile's layer list behind the tile's own mutex, so threads can append, clear and copy
 * layers at the same time; assignment leaves that list as it was.
 */
#include "map/internals/MapTile.h"


namespace internals {

MapTile& MapTile::operator=(const MapTile& other)
{
    zoom = other.zoom;
    pos = other.pos;
    return *this;
}

QList<QByteArray> MapTile::Layers() const
{
    std::unique_lock lock(tileMutex_);
    return layers_;
}

int MapTile::LayerCount() const
{
    std::unique_lock lock(tileMutex_);
    return layers_.size();
}

void MapTile::AddLayer(const QByteArray& image)
{
    std::unique_lock lock(tileMutex_);
    layers_.append(image);
}

void MapTile::ClearLayers()
{
    std::unique_lock lock(tileMutex_);
    layers_.clear();
}

}  // namespace internals
