#pragma once

#include "map/core/Point.h"
#include "map/internals/MapTile.h"

#include <QHash>

#include <mutex>
#include <QList>

#include <memory>

namespace internals {

// The loaded tiles of one view by position, all of one zoom level. Loader
// threads store tiles while the GUI thread paints: a reader gets a shared
// pointer taken under the table's lock, which stays valid however the
// table changes afterwards.
class TileTable {
public:
    std::shared_ptr<const MapTile> FindTile(const core::Point& pos) const;
    // Replaces the tile at its position. A tile without layers, or of
    // another zoom level than the table's, is refused (false): the latter
    // was fetched for a view that has zoomed since.
    bool StoreTile(const core::Point& pos, std::shared_ptr<MapTile> tile);
    void ClearAll();
    // Drops every tile whose position is not in keep.
    void DropTilesNotIn(const QList<core::Point>& keep);
    // The zoom level whose tiles the table takes; tiles of any other level
    // are dropped.
    void SetZoom(int zoom);

    int Count() const;

private:
    QHash<core::Point, std::shared_ptr<MapTile>> tiles_;
    int zoom_ = 0;
    mutable std::mutex tableMutex_;
};

}  // namespace internals
