/*
 * Anchors the mosaic interface's table here through its out-of-line destructor.
 */
#include "framework/core/TileManager.h"

namespace Tarnel {

TileManager::~TileManager() = default;

}  // namespace Tarnel
