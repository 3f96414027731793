#include "map/core/MapType.h"

namespace core {

MapType::~MapType() = default;

}  // namespace core
