/*
 * Holds each view's grid pen and font, while the accessors read and write the process-wide tile
 * service directly, so a mode or language set through one object is what another one reads back.
 */
#include "map/mapcontrol/MapWidgetSettings.h"

#include "map/core/TileService.h"

namespace mapcontrol {

MapWidgetSettings::MapWidgetSettings() : gridPen(Qt::white), gridFont(QStringLiteral("Times"), 10, QFont::Bold, false)
{
}

void MapWidgetSettings::SetAccessMode(const int& mode)
{
    // The int is cast as it comes, so callers must pass a value core::TileAccess defines.
    core::TileService::Global()->accessMode = static_cast<core::TileAccess>(mode);
}

int MapWidgetSettings::GetAccessMode() const
{
    return static_cast<int>(core::TileService::Global()->accessMode.load());
}

void MapWidgetSettings::SetLanguage(const core::LanguageType::Types& language)
{
    core::TileService::Global()->language = language;
}

core::LanguageType::Types MapWidgetSettings::GetLanguage() const
{
    return static_cast<core::LanguageType::Types>(core::TileService::Global()->language.load());
}

void MapWidgetSettings::SetUseMemoryCache(const bool& value)
{
    core::TileService::Global()->useMemoryCache = value;
}

}  // namespace mapcontrol
