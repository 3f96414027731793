#pragma once
// One tile of the engine's mosaic.

#include "framework/core/GObject.h"
#include "framework/image/GImage.h"

namespace Tarnel {

class Tile : public GObject {
public:
    ~Tile() override;

    // Four 8-bit channels, sharing the tile's buffer; empty when there is none.
    virtual GImage image() { return GImage(); }
};

}  // namespace Tarnel
