#pragma once
// The engine's mosaic: tiles by x, y and zoom level, and the ortho image.

#include "framework/core/GObject.h"
#include "framework/core/Tile.h"

#include <string>

namespace Tarnel {

class TileManager : public GObject {
public:
    ~TileManager() override;

    // Empty when the mosaic has no such tile.
    virtual SPtr<Tile> tile(int /*x*/, int /*y*/, int /*zoom*/) { return nullptr; }
    virtual int reserved8() { return 0; }
    // -1: the mosaic sets no limit, so the view does not cap its zoom by it.
    virtual int maxZoomLevel() { return -1; }
    virtual int reserved10() { return 0; }
    // Writes the ortho image (".png" or ".tif").
    virtual bool save(const std::string& /*fileName*/) { return false; }
};

}  // namespace Tarnel
