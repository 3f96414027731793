#pragma once

namespace mapcontrol {

// An item that sits at a geographic position on the map and has to move
// when the view pans, zooms or rotates. Marker items derive from it (beside
// QGraphicsItem) and return one of the MapItemType values from type(); the
// map item then calls RefreshPos on each of its direct children of those
// types after every view change.
class PlacedItem {
public:
    virtual ~PlacedItem();
    // Converts the item's geographic position to map-item pixels again.
    virtual void RefreshPos() = 0;
};

}  // namespace mapcontrol
