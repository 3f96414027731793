#pragma once
// The mosaic's tiles: in memory up to a budget ("Tessara.CacheMB"), the least
// recently used beyond it written to a folder of this store's own in the
// mosaic cache folder ("Tessara.CacheFolder") and read back when asked for.
// A survey of thousands of photos thus runs in flat memory. The folder and
// its files are made by the store and removed with it.
//
// A tile that cannot be written stays in memory: the budget gives way before
// a tile is lost. Every operation may come from any thread.

#include "framework/image/GImage.h"

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace orvanesdk {

class EngineLog;

class TileStore {
public:
    using Key = std::tuple<int, int, int>;  // zoom, x, y

    // cacheFolder: where the store makes its own folder; empty for the
    // system's temporary folder. log may be empty.
    TileStore(std::string cacheFolder, std::size_t budgetBytes, std::shared_ptr<EngineLog> log);
    ~TileStore();
    TileStore(const TileStore&) = delete;
    TileStore& operator=(const TileStore&) = delete;

    // The tile's pixels, read back from the folder when they were written
    // out; empty when there is no such tile.
    Tarnel::GImage get(const Key& key);
    void put(const Key& key, const Tarnel::GImage& pixels);
    // Every tile's key, in key order.
    std::vector<Key> keys();
    bool empty();

    // Bytes of tile pixels held in memory, and tiles written out.
    std::size_t memoryBytes();
    std::size_t tilesOnDisk();

private:
    struct Entry {
        Tarnel::GImage pixels;  // empty while only on disk
        std::list<Key>::iterator recent;
        bool inMemory = false;
        bool onDisk = false;
        // The file holds these very pixels: evicting needs no write.
        bool fileCurrent = false;
        int cols = 0, rows = 0, type = 0;
    };

    // Under lock_.
    void evictOverBudget();
    bool writeOut(const Key& key, Entry& entry);
    Tarnel::GImage readBack(const Key& key, const Entry& entry);
    std::string fileOf(const Key& key) const;
    bool makeFolder();

    const std::string cacheFolder_;
    const std::size_t budgetBytes_;
    const std::shared_ptr<EngineLog> log_;

    std::mutex lock_;
    std::map<Key, Entry> entries_;
    // Tiles in memory, most recently used first.
    std::list<Key> recent_;
    std::size_t memoryBytes_ = 0;
    std::size_t tilesOnDisk_ = 0;
    std::string folder_;  // made on the first write-out
    bool cannotWrite_ = false;
};

}  // namespace orvanesdk
