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
    if (!unreachableSaid_.exchange(true))
        emit OnTilesUnreachable();
}

void MapNotices::TilesReachable()
{
    unreachableSaid_.store(false);
}

void MapNotices::CacheUnreadable(const QString& file, const QString& aside)
{
    emit OnCacheUnreadable(file, aside);
}

}  // namespace core
