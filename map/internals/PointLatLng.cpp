/*
 * Defines the shared empty point; default construction leaves its flag set.
 */
#include "map/internals/PointLatLng.h"

namespace internals {

const PointLatLng PointLatLng::Empty;

}  // namespace internals
