/*
 * Supplies a safe-area marker with the home3 picture and its last flag cleared.
 */
#include "map/mapcontrol/HomeItem.h"

namespace mapcontrol {

HomeItem::HomeItem(MapGraphicItem* map, MapViewWidget*)
    : SafeAreaMarker(map, QStringLiteral(":/markers/images/home3.png"), false)
{
}

HomeItem::~HomeItem() = default;

}  // namespace mapcontrol
