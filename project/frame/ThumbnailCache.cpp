/*
 * Hands out thumbnails by key, reading one on a miss and keeping it within a byte bound. The lock
 * covers each use of the kept entries, and find() copies the image while holding it, so a caller
 * never has a pointer to an entry that another thread may evict.
 */
#include "project/frame/ThumbnailCache.h"

#include <algorithm>
#include <atomic>
#include <climits>

ThumbnailCache::ThumbnailCache(std::size_t maxBytes) : kept_(int(std::min<std::size_t>(maxBytes, INT_MAX))) {}

ThumbnailCache& ThumbnailCache::instance()
{
    // Never destroyed: frames may ask for thumbnails while static objects
    // go away at exit.
    static ThumbnailCache* cache = new ThumbnailCache();
    return *cache;
}

std::uint64_t ThumbnailCache::newKey()
{
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, as only the number's uniqueness matters.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Tarnel::GImage ThumbnailCache::get(std::uint64_t key, const std::function<Tarnel::GImage()>& read)
{
    if (std::optional<Tarnel::GImage> kept = find(key))
        return *kept;
    Tarnel::GImage thumbnail = read();
    // An empty result is not kept, so the next request reads again. The size test also keeps the
    // byte count within the int it is cast to.
    if (thumbnail.empty() || thumbnail.byteSize() > std::size_t(kept_.maxCost()))
        return thumbnail;
    std::lock_guard<std::mutex> guard(lock_);
    kept_.insert(key, new Tarnel::GImage(thumbnail), int(thumbnail.byteSize()));
    return thumbnail;
}

std::optional<Tarnel::GImage> ThumbnailCache::find(std::uint64_t key)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (const Tarnel::GImage* kept = kept_.object(key))
        return *kept;
    return std::nullopt;
}

void ThumbnailCache::forget(std::uint64_t key)
{
    std::lock_guard<std::mutex> guard(lock_);
    kept_.remove(key);
}

std::size_t ThumbnailCache::bytes()
{
    std::lock_guard<std::mutex> guard(lock_);
    return std::size_t(kept_.totalCost());
}

std::size_t ThumbnailCache::count()
{
    std::lock_guard<std::mutex> guard(lock_);
    return std::size_t(kept_.count());
}
