/*
 * Keeps tiles by zoom, x and y within a memory budget, moving the least recently used ones to
 * files in a folder of its own and reading them back when asked for. Using a tile puts it at the
 * front of a list, and eviction works from the back. One mutex guards the entries, the list and
 * the counts: get, put and the queries take it, and the private helpers rely on it being held.
 * Once a write fails, eviction stops for good and tiles stay in memory.
 */
#include "sdk/TileStore.h"

#include "sdk/EngineLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace orvanesdk {
namespace {

// Moves size bytes through read or write, past interruptions and short counts.
template <typename Step>
bool transferAll(int fd, std::size_t size, Step step)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = step(fd, done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 means the file is shorter than expected; going on would loop forever.
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool writeAll(const std::string& file, const unsigned char* data, std::size_t size)
{
    // A tile written again replaces its older file, and only the owner may read it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written =
        transferAll(fd, size, [data](int f, std::size_t at, std::size_t n) { return ::write(f, data + at, n); });
    // close is called first so that the descriptor is released even after a failed write, and
    // because it can itself report a write error.
    return ::close(fd) == 0 && written;
}

bool readAll(const std::string& file, unsigned char* data, std::size_t size)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool read =
        transferAll(fd, size, [data](int f, std::size_t at, std::size_t n) { return ::read(f, data + at, n); });
    ::close(fd);
    return read;
}

// A folder of this store's own, with a name no other store or program
// shares; empty when none can be made there.
std::string makeOwnFolder(const std::string& parent)
{
    std::string pattern = parent + "/mosaic-XXXXXX";
    // mkdtemp puts the real name into pattern in place.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

TileStore::TileStore(std::string cacheFolder, std::size_t budgetBytes, std::shared_ptr<EngineLog> log)
    : cacheFolder_(std::move(cacheFolder)), budgetBytes_(budgetBytes), log_(std::move(log))
{
}

TileStore::~TileStore()
{
    if (folder_.empty())
        return;
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

Tarnel::GImage TileStore::get(const Key& key)
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return Tarnel::GImage();
    Entry& entry = found->second;
    if (!entry.inMemory) {
        Tarnel::GImage pixels = readBack(key, entry);
        // The entry stays as it was, so a later get tries the file again.
        if (pixels.empty())
            return pixels;
        entry.pixels = pixels;
        entry.inMemory = true;
        // Memory and file now agree, so the tile can be evicted again without being written.
        entry.fileCurrent = true;
        recent_.push_front(key);
        entry.recent = recent_.begin();
        memoryBytes_ += pixels.byteSize();
        evictOverBudget();
        return pixels;
    }
    // splice moves the node without invalidating the iterator the entry holds.
    recent_.splice(recent_.begin(), recent_, entry.recent);
    return entry.pixels;
}

void TileStore::put(const Key& key, const Tarnel::GImage& pixels)
{
    std::lock_guard<std::mutex> guard(lock_);
    Entry& entry = entries_[key];
    if (entry.inMemory) {
        // The old size goes before the pixels are replaced, since the new ones may differ in size.
        memoryBytes_ -= entry.pixels.byteSize();
        recent_.splice(recent_.begin(), recent_, entry.recent);
    } else {
        recent_.push_front(key);
        entry.recent = recent_.begin();
        entry.inMemory = true;
    }
    entry.pixels = pixels;
    // Any file of this tile is now out of date and must be written again before the pixels are let
    // go.
    entry.fileCurrent = false;
    memoryBytes_ += pixels.byteSize();
    evictOverBudget();
}

std::vector<TileStore::Key> TileStore::keys()
{
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<Key> all;
    // The keys are copied, so a caller can use get or put while walking them without holding the
    // lock.
    all.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        all.push_back(key);
    return all;
}

bool TileStore::empty()
{
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.empty();
}

std::size_t TileStore::memoryBytes()
{
    std::lock_guard<std::mutex> guard(lock_);
    return memoryBytes_;
}

std::size_t TileStore::tilesOnDisk()
{
    std::lock_guard<std::mutex> guard(lock_);
    return tilesOnDisk_;
}

void TileStore::evictOverBudget()
{
    // The tile just used stays, whatever the budget.
    while (memoryBytes_ > budgetBytes_ && recent_.size() > 1 && !cannotWrite_) {
        const Key key = recent_.back();
        Entry& entry = entries_.at(key);
        // A tile unchanged since it was written is dropped without another write. With a budget of
        // 1000000 bytes and tiles of 262144, the fourth brings the total to 1048576, and dropping
        // the oldest leaves 786432.
        if (!entry.fileCurrent && !writeOut(key, entry))
            return;
        // The size has to be taken off before release empties the pixels.
        memoryBytes_ -= entry.pixels.byteSize();
        entry.pixels.release();
        entry.inMemory = false;
        recent_.pop_back();
    }
}

bool TileStore::writeOut(const Key& key, Entry& entry)
{
    if (folder_.empty() && !makeFolder())
        return false;
    // On failure the caller returns before releasing anything, so the tile is not lost.
    if (!writeAll(fileOf(key), entry.pixels.data, entry.pixels.byteSize())) {
        cannotWrite_ = true;
        if (log_)
            log_->write("Mosaic tiles can not be written to " + folder_ + " (" + std::strerror(errno) +
                        "); the mosaic keeps them in memory from now on.");
        return false;
    }
    // Writing over a tile's own file does not count it twice.
    if (!entry.onDisk)
        ++tilesOnDisk_;
    entry.onDisk = true;
    entry.fileCurrent = true;
    // The file holds bare pixel bytes, so the size and type needed to rebuild the picture are kept
    // here.
    entry.cols = entry.pixels.cols;
    entry.rows = entry.pixels.rows;
    entry.type = entry.pixels.type;
    return true;
}

Tarnel::GImage TileStore::readBack(const Key& key, const Entry& entry)
{
    Tarnel::GImage pixels(entry.cols, entry.rows, entry.type);
    if (pixels.empty() || !readAll(fileOf(key), pixels.data, pixels.byteSize())) {
        if (log_)
            log_->write("A mosaic tile written to " + fileOf(key) + " can not be read back.");
        return Tarnel::GImage();
    }
    return pixels;
}

std::string TileStore::fileOf(const Key& key) const
{
    const auto [zoom, x, y] = key;
    // The dashes keep keys such as 1, 23, 4 and 12, 3, 4 apart.
    return folder_ + "/" + std::to_string(zoom) + "-" + std::to_string(x) + "-" + std::to_string(y);
}

bool TileStore::makeFolder()
{
    std::error_code error;
    const std::string temporary = std::filesystem::temp_directory_path(error).string();
    for (const std::string& parent : {cacheFolder_, temporary}) {
        // An empty parent would otherwise name a folder at the root of the file system.
        if (parent.empty())
            continue;
        folder_ = makeOwnFolder(parent);
        if (!folder_.empty())
            return true;
    }
    // This also keeps later evictions from trying again and logging the same failure.
    cannotWrite_ = true;
    if (log_)
        log_->write("No folder for mosaic tiles can be made in " + cacheFolder_ + " (" + std::strerror(errno) +
                    "); the mosaic keeps them in memory.");
    return false;
}

}  // namespace orvanesdk
