#pragma once

#include "framework/util/Backoff.h"
#include "map/core/AllLayersOfType.h"
#include "map/core/MemoryCache.h"
#include "map/core/TileAccess.h"
#include "map/core/TileCacheQueue.h"
#include "map/core/TileStatistics.h"
#include "map/core/UrlFactory.h"

#include <QHash>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace core {

// The process-wide tile fetcher: memory cache, then tile database, then the
// tile server, on the calling thread. Made on first use and never
// destroyed. The settings are atomic: the GUI thread sets them while
// loader threads read them.
class TileService : public MemoryCache, public AllLayersOfType, public UrlFactory {
public:
    static TileService* Global();

    // The tile's image bytes, or an empty array when it cannot be had.
    // Waits for the server up to timeout; when abandoned is given and turns
    // true, gives up at once and counts nothing.
    QByteArray FetchTile(const MapType::Types& type, const Point& pos, const int& zoom,
                         const std::function<bool()>& abandoned = {});
    // The tile's bytes from the memory cache or, as the access mode allows,
    // the tile database; empty when neither has a sound copy. Never waits
    // for the network.
    QByteArray FetchCachedTile(const MapType::Types& type, const Point& pos, const int& zoom);
    // For a tile the tile database lacked a moment ago: the memory cache,
    // then, unless the access mode is DatabaseOnly, the tile server. Spares
    // the database a second look while the writer thread fills it.
    QByteArray FetchMissingTile(const MapType::Types& type, const Point& pos, const int& zoom,
                                const std::function<bool()>& abandoned = {});

    TileStatistics CopyStatistics() const;
    void ResetStatistics();

    bool ExportCacheTo(const QString& file);
    bool ImportCacheFrom(const QString& file);

    // The pause before a tile, or a server that refused tiles, is asked
    // again, after its failures in a row.
    static constexpr Tarnel::Backoff RetryBackoff{std::chrono::milliseconds(100), std::chrono::seconds(16)};

    // How much longer the server asked not to be asked for tiles: what its
    // last refusal's "Retry-After" said, never more than the back-off's
    // ceiling; zero when it is free to be asked.
    std::chrono::milliseconds ServerPause(const QString& host) const;

    // Tries per layer made by the loader.
    std::atomic<int> retries{2};
    std::atomic<bool> useMemoryCache{true};
    std::atomic<int> language{38};
    std::atomic<TileAccess> accessMode{TileAccess::DatabaseAndNetwork};
    TileCacheQueue cacheQueue;

    // "Referer" of a tile request; empty when the provider takes none.
    static QByteArray Referer(MapType::Types type);

private:
    TileService();
    ~TileService() override;

    enum Counter { NetworkErrors, EmptyTiles, TimeOuts, FromMem, FromNet, FromDB };
    void Count(Counter counter);
    QByteArray FetchFromServer(const MapType::Types& type, const Point& pos, const int& zoom,
                               const std::function<bool()>& abandoned);
    // The tile from the memory cache, counted there; empty when it is not
    // there or the memory cache is off.
    QByteArray FromMemory(const TileKey& key);
    // Into the memory cache, which keeps its limit at every insertion.
    void Remember(const TileKey& key, const QByteArray& bytes);
    QString CacheFile() const;

    // Whether the server asked not to be asked for tiles yet; a refusal
    // that says how long starts such a pause.
    bool ServerPaused(const QString& host) const;
    void PauseServer(const QString& host, std::chrono::seconds asked);

    TileStatistics statistics_;
    mutable std::mutex statisticsMutex_;
    // Until when each server that asked for a pause is left alone.
    QHash<QString, std::chrono::steady_clock::time_point> serverPauses_;
    mutable std::mutex serverPausesMutex_;
};

}  // namespace core
