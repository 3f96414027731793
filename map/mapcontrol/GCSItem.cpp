/*
 * Supplies a safe-area marker with the ata2 picture and its last flag set.
 */
#include "map/mapcontrol/GCSItem.h"

namespace mapcontrol {

GCSItem::GCSItem(MapGraphicItem* map, MapViewWidget*)
    : SafeAreaMarker(map, QStringLiteral(":/markers/images/ata2.png"), true)
{
}

GCSItem::~GCSItem() = default;

}  // namespace mapcontrol
