#pragma once

#include "map/core/TileDatabase.h"

#include <QString>

#include <mutex>
#include <shared_mutex>

namespace core {

// The process-wide cache root: the tile database and, below the root, the
// folders of the geocoder's small text caches. Made on first use, with the
// root in the home folder until the application sets its own.
class CacheFolders {
public:
    static CacheFolders* Global();

    // root ends with "/"; the folder names are appended to it as they are.
    void SetCacheRoot(const QString& root);
    // Sets the root, also for the first use when that is still to come, so
    // that the home folder's default cache is never made.
    static void UseCacheRoot(const QString& root);
    QString CacheRoot() const;

    // The text of the cached answer up to its first white space; empty when
    // there is none.
    QString ReadGeocoderCache(const QString& name) const;
    QString ReadPlacemarkCache(const QString& name) const;
    void WriteGeocoderCache(const QString& name, const QString& text) const;
    void WritePlacemarkCache(const QString& name, const QString& text) const;

    TileDatabase database;

private:
    // root: the first root, empty for the home folder's.
    explicit CacheFolders(const QString& root);
    // The one instance; made, with firstRoot, by the call that sets made.
    static CacheFolders* Instance(const QString& firstRoot, bool& made);

    mutable std::shared_mutex lock_;
    QString cacheRoot_;
    QString routeCacheFolder_;
    QString geocoderCacheFolder_;
    QString placemarkCacheFolder_;
};

}  // namespace core
