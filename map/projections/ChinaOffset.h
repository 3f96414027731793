#pragma once

#include "map/internals/PointLatLng.h"

namespace projections {

// The offset coordinate system (GCJ-02) that map services of mainland China
// draw in. Points outside the box around China pass unchanged.
internals::PointLatLng WgsToGcj(const internals::PointLatLng& wgs);
// Approximate inverse: moves back by the offset found at the GCJ-02 point
// itself, which is within a few metres of the true inverse.
internals::PointLatLng GcjToWgs(const internals::PointLatLng& gcj);

}  // namespace projections
