/*
 * Anchors the map point's table here through its out-of-line destructor.
 */
#include "framework/core/MapPoint.h"

namespace Tarnel {

MapPoint::~MapPoint() = default;

}  // namespace Tarnel
