#pragma once

#include "map/core/TileKey.h"

#include <QByteArray>
#include <QHash>

#include <atomic>
#include <deque>

namespace core {

// Encoded tile images by key, with their byte total and the keys in the
// order they were added, oldest first (a key added twice is listed twice).
// Guarded by the owning MemoryCache's lock; the capacity is atomic so that
// setting it never waits for that lock.
class MemoryTileStore {
public:
    void SetCapacityMB(const int& megabytes);
    int CapacityMB() const;

    // Drops the oldest insertions until the bytes fit the capacity. The
    // caller holds the cache lock for writing.
    void TrimToCapacity();

protected:
    QHash<TileKey, QByteArray> tiles;
    std::deque<TileKey> fifo;
    qint64 byteTotal = 0;

private:
    std::atomic<int> capacityMB_{22};
};

}  // namespace core
