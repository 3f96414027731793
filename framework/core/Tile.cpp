#include "framework/core/Tile.h"

namespace Tarnel {

Tile::~Tile() = default;

}  // namespace Tarnel
