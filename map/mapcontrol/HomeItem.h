#pragma once

#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/SafeAreaMarker.h"

namespace mapcontrol {

class MapViewWidget;

// The home marker: where the flight started; its safety circle is hidden.
class HomeItem : public SafeAreaMarker {
    Q_OBJECT
public:
    enum { Type = HomeType };

    HomeItem(MapGraphicItem* map, MapViewWidget* parent);
    ~HomeItem() override;

    int type() const override { return Type; }
};

}  // namespace mapcontrol
