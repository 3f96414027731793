/*
 * Gives the interface one out-of-line virtual function to anchor its vtable.
 */
#include "map/mapcontrol/PlacedItem.h"

namespace mapcontrol {

PlacedItem::~PlacedItem() = default;

}  // namespace mapcontrol
