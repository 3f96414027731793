/*
 * Reduces repeated reports from many threads to single signals, using an atomic flag for
 * unreachability and a locked set of hosts for refusals.
 */
#include "map/core/MapNotices.h"

namespace core {

MapNotices* MapNotices::Global()
{
    // Never destroyed: loader threads may report up to the exit.
    static MapNotices* const instance = new MapNotices;
    return instance;
}

void MapNotices::TilesUnreachable()
{
    // exchange returns the old value, so of several threads reporting at once one emits.
    if (!unreachableSaid_.exchange(true))
        emit OnTilesUnreachable();
}

void MapNotices::TilesRefused(const QString& host, int status)
{
    {
        std::unique_lock lock(refusalsMutex_);
        if (refusalsSaid_.contains(host))
            return;
        refusalsSaid_.insert(host);
    }
    // Emitted after the lock is released, so a directly connected slot may call back in without a
    // deadlock.
    emit OnTilesRefused(host, status);
}

void MapNotices::TilesReachable(const QString& host)
{
    unreachableSaid_.store(false);
    std::unique_lock lock(refusalsMutex_);
    refusalsSaid_.remove(host);
}

void MapNotices::CacheUnreadable(const QString& file, const QString& aside)
{
    emit OnCacheUnreadable(file, aside);
}

}  // namespace core
