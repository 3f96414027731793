#pragma once

#include "map/mapcontrol/MapItemType.h"
#include "map/mapcontrol/SafeAreaMarker.h"

namespace mapcontrol {

class MapViewWidget;

// The ground-station marker, with its safety circle shown.
class GCSItem : public SafeAreaMarker {
    Q_OBJECT
public:
    enum { Type = GCSType };

    GCSItem(MapGraphicItem* map, MapViewWidget* parent);
    ~GCSItem() override;

    int type() const override { return Type; }
};

}  // namespace mapcontrol
