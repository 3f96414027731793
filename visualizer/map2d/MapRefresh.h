#pragma once
// Calls back once whenever the map item refreshes its placed children: the
// map moved, zoomed or took new tiles. The map item's own mapChanged() comes
// once per child at such a refresh, that is thousands of times over a
// survey's markers; items that follow the map as a whole follow this
// instead. The callback runs on the GUI thread, after the map item's own
// refresh, and goes with `context`.

#include <functional>

class QObject;

namespace mapcontrol {
class MapGraphicItem;
}

void onMapRefresh(mapcontrol::MapGraphicItem* map, QObject* context, const std::function<void()>& refreshed);
