#pragma once

#include "map/core/MemoryTileStore.h"

#include <mutex>
#include <shared_mutex>


namespace core {

// The first place a tile is looked for: the bytes of tiles seen in this run,
// as the server sent them. Loader threads look up in parallel.
class MemoryCache : public MemoryTileStore {
public:
    // The stored bytes (shared), or an empty array when the key is absent.
    QByteArray FindTile(const TileKey& key) const;
    // Stores or replaces; a replaced array no longer counts in the total.
    void AddTile(const TileKey& key, const QByteArray& image);
    // Trims under the cache lock.
    void TrimCache();
    // Forgets every tile.
    void Clear();

    // Bytes held and insertions remembered, for diagnostics and tests.
    qint64 ByteTotal() const;
    int TileCount() const;
    int QueueLength() const;

private:
    mutable std::shared_mutex cacheLock_;
};

}  // namespace core
