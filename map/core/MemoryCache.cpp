#include "map/core/MemoryCache.h"

namespace core {

QByteArray MemoryCache::FindTile(const TileKey& key) const
{
    QReadLocker lock(&cacheLock_);
    return tiles.value(key);
}

void MemoryCache::AddTile(const TileKey& key, const QByteArray& image)
{
    QWriteLocker lock(&cacheLock_);
    QByteArray& slot = tiles[key];
    byteTotal += image.size() - slot.size();
    slot = image;
    fifo.push_back(key);
}

void MemoryCache::TrimCache()
{
    QWriteLocker lock(&cacheLock_);
    TrimToCapacity();
}

qint64 MemoryCache::ByteTotal() const
{
    QReadLocker lock(&cacheLock_);
    return byteTotal;
}

int MemoryCache::TileCount() const
{
    QReadLocker lock(&cacheLock_);
    return tiles.size();
}

int MemoryCache::QueueLength() const
{
    QReadLocker lock(&cacheLock_);
    return static_cast<int>(fifo.size());
}

}  // namespace core
