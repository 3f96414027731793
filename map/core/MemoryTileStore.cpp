/*
 * Holds the capacity and evicts tiles, oldest insertion first, until their bytes fit it.
 */
#include "map/core/MemoryTileStore.h"

namespace core {

void MemoryTileStore::SetCapacityMB(const int& megabytes)
{
    capacityMB_ = megabytes;
}

int MemoryTileStore::CapacityMB() const
{
    return capacityMB_;
}

void MemoryTileStore::TrimToCapacity()
{
    // Insertion order only: a lookup does not refresh a key.
    while (byteTotal / double(1 << 20) > CapacityMB() && !tiles.isEmpty() && !fifo.empty()) {
        const TileKey oldest = fifo.front();
        fifo.pop_front();
        const auto found = tiles.constFind(oldest);
        // A key added twice is erased at its first entry; its later entry then finds nothing and
        // is just dropped.
        if (found != tiles.constEnd()) {
            byteTotal -= found->size();
            tiles.erase(found);
        }
    }
}

}  // namespace core
