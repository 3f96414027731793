/*
 * Anchors the receiver's table here through its out-of-line virtual destructor.
 */
#include "framework/core/GObjectHandle.h"

namespace Tarnel {

GObjectHandle::~GObjectHandle() = default;

}  // namespace Tarnel
