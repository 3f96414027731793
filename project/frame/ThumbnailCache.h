#pragma once
// The thumbnails that frames read back when they are asked for (from the
// thumbnail files saved beside a project, or from the few encoded bytes a
// frame keeps), held in one cache for the whole process: the ones asked for
// lately stay, the oldest go once the cache would hold more than its bound.
// So a survey of any size holds about as many thumbnails as a screen shows,
// not one per frame.
//
// Any thread.

#include "framework/image/GImage.h"

#include <QCache>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

class ThumbnailCache {
public:
    // Some seven hundred thumbnails of 128 x 96: several screens full.
    static constexpr std::size_t kDefaultBytes = std::size_t(32) << 20;

    explicit ThumbnailCache(std::size_t maxBytes = kDefaultBytes);

    // The process's cache.
    static ThumbnailCache& instance();

    // A key no frame has had before.
    static std::uint64_t newKey();

    // The thumbnail kept under the key; else the one `read` gives, kept
    // unless it is empty. `read` runs outside the cache's lock, so two
    // threads may read the same thumbnail at once; the later one is kept.
    Tarnel::GImage get(std::uint64_t key, const std::function<Tarnel::GImage()>& read);

    // The thumbnail kept under the key, if any; it counts as asked for.
    std::optional<Tarnel::GImage> find(std::uint64_t key);

    // Drops what is kept under the key: its frame is gone.
    void forget(std::uint64_t key);

    // Pixel bytes held, and how many thumbnails.
    std::size_t bytes();
    std::size_t count();

private:
    std::mutex lock_;
    // Costs are pixel bytes; the least recently asked for goes first.
    QCache<quint64, Tarnel::GImage> kept_;
};
