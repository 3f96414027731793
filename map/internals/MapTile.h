#pragma once

#include "map/core/Point.h"

#include <QByteArray>

#include <mutex>
#include <QList>

namespace internals {

// One loaded tile of the view: the image bytes of each layer that arrived,
// lowest layer first. Tiles are shared: the table and a painter holding a
// tile keep it alive, so a loader thread replacing or dropping it never
// pulls it from under the paint.
class MapTile {
public:
    MapTile() = default;
    MapTile(int zoom, const core::Point& pos) : zoom(zoom), pos(pos) {}
    MapTile(const MapTile&) = delete;
    // Copies zoom and position only.
    MapTile& operator=(const MapTile& other);

    // A copy of the layers, taken under the tile's lock.
    QList<QByteArray> Layers() const;
    int LayerCount() const;
    void AddLayer(const QByteArray& image);
    void ClearLayers();

    int zoom = 0;
    core::Point pos{0, 0};

private:
    QList<QByteArray> layers_;
    mutable std::mutex tileMutex_;
};

}  // namespace internals
