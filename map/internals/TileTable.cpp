/*
 * Stores, finds and drops shared tiles under one table mutex. SetZoom decides which level
 * StoreTile accepts, and removed tiles are moved into locals so that freeing them does not hold up
 * other threads.
 */
#include "map/internals/TileTable.h"

#include <QSet>

namespace internals {

std::shared_ptr<const MapTile> TileTable::FindTile(const core::Point& pos) const
{
    std::unique_lock lock(tableMutex_);
    // An absent position yields a null pointer.
    return tiles_.value(pos);
}

bool TileTable::StoreTile(const core::Point& pos, std::shared_ptr<MapTile> tile)
{
    // Tiles leave the table outside the lock: the last owner frees them.
    std::shared_ptr<MapTile> replaced;
    // Declared after replaced, because locals are destroyed in reverse order and the lock must go
    // first.
    std::unique_lock lock(tableMutex_);
    // LayerCount locks the tile while the table is locked; code taking both must keep this order.
    if (!tile || tile->zoom != zoom_ || tile->LayerCount() == 0)
        return false;
    std::shared_ptr<MapTile>& slot = tiles_[pos];
    replaced = std::move(slot);
    slot = std::move(tile);
    return true;
}

void TileTable::ClearAll()
{
    QHash<core::Point, std::shared_ptr<MapTile>> dropped;
    std::unique_lock lock(tableMutex_);
    dropped.swap(tiles_);
}

void TileTable::DropTilesNotIn(const QList<core::Point>& keep)
{
    const QSet<core::Point> kept(keep.begin(), keep.end());
    QList<std::shared_ptr<MapTile>> dropped;
    std::unique_lock lock(tableMutex_);
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (kept.contains(it.key())) {
            ++it;
        } else {
            dropped.append(std::move(it.value()));
            it = tiles_.erase(it);
        }
    }
}

void TileTable::SetZoom(int zoom)
{
    QList<std::shared_ptr<MapTile>> dropped;
    std::unique_lock lock(tableMutex_);
    // Changed under the same lock as the purge, so no tile of the old level can be stored in
    // between.
    zoom_ = zoom;
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (it.value()->zoom == zoom) {
            ++it;
        } else {
            dropped.append(std::move(it.value()));
            it = tiles_.erase(it);
        }
    }
}

int TileTable::Count() const
{
    std::unique_lock lock(tableMutex_);
    return tiles_.size();
}

}  // namespace internals
