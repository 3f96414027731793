#include "sdk/EngineSettings.h"

#include "framework/config/Config.h"

#include <algorithm>

namespace orvanesdk {

EngineSettings EngineSettings::read(Tarnel::Config& store)
{
    EngineSettings settings;
    settings.coordinate = store.GetString("Tessara.Coordinate", settings.coordinate);
    // No base map goes past 21, and finer levels would cut one picture into
    // millions of tiles.
    settings.maxZoom = std::clamp(store.GetInt("Tessara.MaxZoom", settings.maxZoom), 0, kFinestZoom);
    settings.minZoom = std::clamp(store.GetInt("Tessara.MinZoom", settings.minZoom), 0, settings.maxZoom);
    settings.cacheMB = std::max(1, store.GetInt("Tessara.CacheMB", settings.cacheMB));
    settings.cacheFolder = store.GetString("Tessara.CacheFolder", settings.cacheFolder);
    // A file to write to is never taken from a project: its file could name
    // any file of the user's.
    settings.recordFile = Tarnel::Config::Instance().Text(kRecordFileKey).value_or(std::string());
    settings.stopAfter = std::max(0, store.GetInt(kStopAfterKey, 0));
    settings.processOnly = std::max(0, store.GetInt(kProcessOnlyKey, 0));
    return settings;
}

}  // namespace orvanesdk
