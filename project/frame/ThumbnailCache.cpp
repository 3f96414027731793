#include "project/frame/ThumbnailCache.h"

#include <atomic>
#include <iterator>

ThumbnailCache::ThumbnailCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}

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
    return next.fetch_add(1, std::memory_order_relaxed);
}

Tarnel::GImage ThumbnailCache::get(std::uint64_t key, const std::function<Tarnel::GImage()>& read)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        const auto found = index_.find(key);
        if (found != index_.end()) {
            order_.splice(order_.begin(), order_, found->second);
            return found->second->second;
        }
    }
    Tarnel::GImage thumbnail = read();
    if (thumbnail.empty() || thumbnail.byteSize() > maxBytes_)
        return thumbnail;
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = index_.find(key);
    if (found != index_.end())
        drop(found->second);
    order_.emplace_front(key, thumbnail);
    index_[key] = order_.begin();
    bytes_ += thumbnail.byteSize();
    while (bytes_ > maxBytes_)
        drop(std::prev(order_.end()));
    return thumbnail;
}

void ThumbnailCache::forget(std::uint64_t key)
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = index_.find(key);
    if (found != index_.end())
        drop(found->second);
}

void ThumbnailCache::drop(std::list<Entry>::iterator entry)
{
    bytes_ -= entry->second.byteSize();
    index_.erase(entry->first);
    order_.erase(entry);
}

std::size_t ThumbnailCache::bytes()
{
    std::lock_guard<std::mutex> guard(lock_);
    return bytes_;
}

std::size_t ThumbnailCache::count()
{
    std::lock_guard<std::mutex> guard(lock_);
    return order_.size();
}
