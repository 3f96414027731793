#pragma once

#include "map/core/LanguageType.h"

#include <QFont>
#include <QPen>

namespace mapcontrol {

// What the map view and its map item read to draw the tile grid and to know
// the button that drags the map. The accessors below act on the
// process-wide tile service, not on this object: every map view shares
// them.
class MapWidgetSettings {
public:
    MapWidgetSettings();

    // A core::TileAccess value: where tiles may come from.
    void SetAccessMode(const int& mode);
    int GetAccessMode() const;
    void SetLanguage(const core::LanguageType::Types& language);
    core::LanguageType::Types GetLanguage() const;
    void SetUseMemoryCache(const bool& value);

    QPen gridPen;
    QFont gridFont;
    // A Qt::MouseButton value.
    int dragButton = Qt::LeftButton;
};

}  // namespace mapcontrol
