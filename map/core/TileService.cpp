/*
 * Answers tile requests by looking in memory, then in the disk database, then on the map server,
 * and returns an empty array when none of them yields a tile. The access mode leaves stages out:
 * Network skips the database for both reading and writing, DatabaseOnly never reaches the server.
 * A tile found further down is put into memory on the way back, and a downloaded one is also
 * queued for the database writer. Statistics and server pauses are shared between fetching
 * threads, each behind its own mutex.
 */
#include "map/core/TileService.h"

#include "map/core/CacheFolders.h"
#include "map/core/LanguageType.h"
#include "map/core/MapNotices.h"
#include "map/core/ProviderHosts.h"
#include "map/core/TileImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QUrl>

#include <cstdlib>

namespace core {

TileService* TileService::Global()
{
    // Never destroyed: pool threads may fetch up to the exit.
    static TileService* const instance = new TileService;
    return instance;
}

namespace {

// May run twice in one process, when the application object goes and again at exit. The service is
// still there both times because its instance is never deleted.
void stopWriter()
{
    TileService::Global()->cacheQueue.Stop();
}

}  // namespace

TileService::TileService()
{
    languageCode = LanguageType().Code(LanguageType::PortuguesePortugal);
    CacheFolders::Global();
    // The writer thread must end before the process takes down what it
    // uses: with the application object, or else at exit, before Qt's SQL
    // statics, which are built here so that they go after the handler runs.
    QSqlDatabase::drivers();
    QSqlDatabase::contains(QString());
    qAddPostRoutine(stopWriter);
    // Exit handlers and static destructors run in reverse order of their registration, so this
    // call must stay after the QSqlDatabase calls above. Registered before them, the handler would
    // run when those statics are already gone.
    std::atexit(stopWriter);
}

TileService::~TileService() = default;

// An empty result means that the request goes out without a Referer header.
QByteArray TileService::Referer(MapType::Types type)
{
    switch (type) {
    case MapType::GoogleMap:
    case MapType::GoogleSatellite:
    case MapType::GoogleLabels:
    case MapType::GoogleTerrain:
    case MapType::GoogleHybrid:
        return QByteArrayLiteral("https://") + hosts::GoogleMapsHost + '/';
    case MapType::GaoDeMap:
    case MapType::GaoDeSatellite:
        return hosts::GaoDeSite;
    case MapType::GoogleMapChina:
    case MapType::GoogleSatelliteChina:
    case MapType::GoogleLabelsChina:
    case MapType::GoogleTerrainChina:
    case MapType::GoogleHybridChina:
        return hosts::GoogleChinaMapsSite;
    case MapType::OpenStreetMap:
    case MapType::OpenStreetOsm:
        return hosts::OpenStreetMapSite;
    case MapType::OpenStreetMapSurfer:
    case MapType::OpenStreetMapSurferTerrain:
        return hosts::MapSurferSite;
    case MapType::YahooMap:
    case MapType::YahooSatellite:
    case MapType::YahooLabels:
    case MapType::YahooHybrid:
        return hosts::YahooSite;
    case MapType::BingMap:
    case MapType::BingSatellite:
    case MapType::BingHybrid:
        return hosts::BingSite;
    case MapType::ArcGIS_MapsLT_Map:
    case MapType::ArcGIS_MapsLT_OrtoFoto:
    case MapType::ArcGIS_MapsLT_Map_Labels:
    case MapType::ArcGIS_MapsLT_Map_Hybrid:
        return hosts::MapsLtSite;
    case MapType::YandexMapRu:
        return hosts::YandexSite;
    case MapType::Statkart_Topo2:
        return hosts::StatkartSite;
    default:
        return {};
    }
}

void TileService::Count(Counter counter)
{
    std::unique_lock lock(statisticsMutex_);
    switch (counter) {
    case NetworkErrors:
        ++statistics_.networkErrors;
        break;
    case EmptyTiles:
        ++statistics_.emptyTiles;
        break;
    case TimeOuts:
        ++statistics_.timeOuts;
        break;
    case FromMem:
        ++statistics_.tilesFromMem;
        break;
    case FromNet:
        ++statistics_.tilesFromNet;
        break;
    case FromDB:
        ++statistics_.tilesFromDB;
        break;
    }
}

// Copies under the lock, so the counters in the result belong to one moment even while other
// threads count.
TileStatistics TileService::CopyStatistics() const
{
    std::unique_lock lock(statisticsMutex_);
    return statistics_;
}

void TileService::ResetStatistics()
{
    std::unique_lock lock(statisticsMutex_);
    statistics_ = TileStatistics();
}

QByteArray TileService::FetchTile(const MapType::Types& type, const Point& pos, const int& zoom,
                                  const std::function<bool()>& abandoned)
{
    const QByteArray cached = FetchCachedTile(type, pos, zoom);
    if (!cached.isEmpty() || accessMode == TileAccess::DatabaseOnly)
        return cached;
    return FetchFromServer(type, pos, zoom, abandoned);
}

// Unlike FetchTile, this does not read the database. Memory is still looked at, since another
// thread may have put the tile there in the meantime.
QByteArray TileService::FetchMissingTile(const MapType::Types& type, const Point& pos, const int& zoom,
                                         const std::function<bool()>& abandoned)
{
    const QByteArray remembered = FromMemory(TileKey(type, pos, zoom));
    if (!remembered.isEmpty() || accessMode == TileAccess::DatabaseOnly)
        return remembered;
    return FetchFromServer(type, pos, zoom, abandoned);
}

// Empty both for a miss and when the memory cache is switched off; only a hit is counted.
QByteArray TileService::FromMemory(const TileKey& key)
{
    if (!useMemoryCache)
        return {};
    const QByteArray found = FindTile(key);
    if (!found.isEmpty())
        Count(FromMem);
    return found;
}

// Both callers here pass only bytes that IsTileImage has accepted, which is why FetchCachedTile
// returns a memory hit without checking it again.
void TileService::Remember(const TileKey& key, const QByteArray& bytes)
{
    if (!useMemoryCache)
        return;
    AddTile(key, bytes);
    TrimCache();
}

QByteArray TileService::FetchCachedTile(const MapType::Types& type, const Point& pos, const int& zoom)
{
    const TileKey key(type, pos, zoom);
    const QByteArray remembered = FromMemory(key);
    if (!remembered.isEmpty())
        return remembered;
    if (accessMode == TileAccess::Network)
        return {};
    // A copy that does not decode, kept by an older version, is a miss: the
    // tile is fetched again and replaces it.
    const QByteArray stored = CacheFolders::Global()->database.LoadTile(type, pos, zoom);
    if (stored.isEmpty() || !IsTileImage(stored))
        return {};
    Count(FromDB);
    Remember(key, stored);
    return stored;
}

QByteArray TileService::FetchFromServer(const MapType::Types& type, const Point& pos, const int& zoom,
                                        const std::function<bool()>& abandoned)
{
    const QString url = TileUrl(type, pos, zoom, languageCode, abandoned);
    if (url.isEmpty()) {
        Count(NetworkErrors);
        return {};
    }
    // Pauses go by the host name in the URL, so layers served from one host wait together, while
    // another host of the same provider is still asked. A tile skipped for a pause changes no
    // counter.
    const QString host = QUrl(url).host();
    if (ServerPaused(host))
        return {};
    QList<QPair<QByteArray, QByteArray>> headers{{"Accept", "*/*"}};
    const QByteArray referer = Referer(type);
    if (!referer.isEmpty())
        headers.append({"Referer", referer});

    const GetResult got = Get(url, headers, timeout, MaxTileBytes, abandoned);
    switch (got.outcome) {
    // The caller gave the tile up, so this counts neither as an error nor as a timeout.
    case GetResult::Abandoned:
        return {};
    case GetResult::TimedOut:
        Count(TimeOuts);
        MapNotices::Global()->TilesUnreachable();
        return {};
    case GetResult::Unreachable:
        Count(NetworkErrors);
        MapNotices::Global()->TilesUnreachable();
        return {};
    case GetResult::Refused:
        Count(NetworkErrors);
        // Only a refusal that names a waiting time pauses the host; after any other refusal the
        // next tile is requested as usual.
        if (got.retryAfter)
            PauseServer(host, *got.retryAfter);
        MapNotices::Global()->TilesRefused(host, got.status);
        return {};
    case GetResult::Error:
        Count(NetworkErrors);
        return {};
    case GetResult::Ok:
        break;
    }
    if (got.body.isEmpty()) {
        Count(EmptyTiles);
        return {};
    }
    // An error page, a portal's login form or a picture cut short is no
    // tile: it is never kept, and the tile is asked for again later.
    if (!IsTileImage(got.body)) {
        Count(NetworkErrors);
        return {};
    }
    Count(FromNet);
    MapNotices::Global()->TilesReachable(host);
    Remember(TileKey(type, pos, zoom), got.body);
    // The same bytes go to the writer thread, so the caller gets its tile without waiting for the
    // disk.
    if (accessMode != TileAccess::Network)
        cacheQueue.AddItem(CacheWriteItem(type, pos, got.body, zoom));
    return got.body;
}

bool TileService::ServerPaused(const QString& host) const
{
    return ServerPause(host).count() > 0;
}

std::chrono::milliseconds TileService::ServerPause(const QString& host) const
{
    std::unique_lock lock(serverPausesMutex_);
    const auto found = serverPauses_.constFind(host);
    if (found == serverPauses_.constEnd())
        return {};
    // Rounds up so that a pause holds until its very end: 0.4 ms left gives 1 ms, where truncation
    // would give 0 and ServerPaused would already say no. An expired entry, say 5.3 ms past,
    // rounds to -5 and is raised to 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*found - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

// A server may ask for any pause; a longer one than the back-off's ceiling
// would leave the map without its tiles long after the server is back.
void TileService::PauseServer(const QString& host, std::chrono::seconds asked)
{
    // Compared in milliseconds: with a ceiling of 60000 ms, a request for 120 s becomes 60 s and
    // one for 2 s stays 2000 ms.
    const auto pause = std::min<std::chrono::milliseconds>(asked, RetryBackoff.ceiling());
    std::unique_lock lock(serverPausesMutex_);
    // Replaces an earlier pause of the same host, even one that would have lasted longer.
    serverPauses_.insert(host, std::chrono::steady_clock::now() + pause);
}

QString TileService::CacheFile() const
{
    return CacheFolders::Global()->database.Directory() + QDir::separator() + TileDatabase::FileName;
}

// Adds to an existing file rather than replacing it: tiles already there stay as they are.
bool TileService::ExportCacheTo(const QString& file)
{
    return TileDatabase::CopyMissingTiles(CacheFile(), file);
}

// For a tile that both files hold, the cache keeps its own copy, even when the imported one is
// newer.
bool TileService::ImportCacheFrom(const QString& file)
{
    return TileDatabase::CopyMissingTiles(file, CacheFile());
}

}  // namespace core
