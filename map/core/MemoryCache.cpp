/*
 * Puts the inherited store behind a shared mutex: reads share it, changes hold it alone. AddTile
 * does not trim, so the total may exceed the capacity until TrimCache runs.
 */
#include "map/core/MemoryCache.h"

namespace core {

QByteArray MemoryCache::FindTile(const TileKey& key) const
{
    std::shared_lock lock(cacheLock_);
    // value() inserts nothing for an absent key, so the shared lock is enough.
    return tiles.value(key);
}

void MemoryCache::AddTile(const TileKey& key, const QByteArray& image)
{
    std::unique_lock lock(cacheLock_);
    QByteArray& slot = tiles[key];
    // A new key starts with an empty slot; replacing 300 bytes by 500 adds 200.
    byteTotal += image.size() - slot.size();
    slot = image;
    fifo.push_back(key);
}

void MemoryCache::TrimCache()
{
    std::unique_lock lock(cacheLock_);
    TrimToCapacity();
}

void MemoryCache::Clear()
{
    std::unique_lock lock(cacheLock_);
    tiles.clear();
    fifo.clear();
    byteTotal = 0;
}

qint64 MemoryCache::ByteTotal() const
{
    std::shared_lock lock(cacheLock_);
    return byteTotal;
}

int MemoryCache::TileCount() const
{
    std::shared_lock lock(cacheLock_);
    return tiles.size();
}

int MemoryCache::QueueLength() const
{
    std::shared_lock lock(cacheLock_);
    return static_cast<int>(fifo.size());
}

}  // namespace core
