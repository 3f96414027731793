#include "visualizer/map2d/MapRefresh.h"

#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"

void onMapRefresh(mapcontrol::MapGraphicItem* map, QObject* context, const std::function<void()>& refreshed)
{
    // The signals the map item refreshes its children on, connected after
    // the map item's own connections, so they reach it first; the tiles'
    // invalidations come from the loader's threads and are queued.
    internals::Core* core = map->core;
    QObject::connect(core, &internals::Core::OnNeedInvalidation, context, refreshed);
    QObject::connect(core, &internals::Core::OnMapDrag, context, refreshed);
    QObject::connect(core, &internals::Core::OnMapZoomChanged, context, refreshed);
}
