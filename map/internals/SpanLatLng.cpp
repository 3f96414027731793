/*
 * Defines the shared empty span, zero degrees both ways.
 */
#include "map/internals/SpanLatLng.h"

namespace internals {

const SpanLatLng SpanLatLng::Empty;

}  // namespace internals
