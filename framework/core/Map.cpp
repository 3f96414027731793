#include "framework/core/Map.h"

namespace Tarnel {

Map::~Map() = default;

}  // namespace Tarnel
