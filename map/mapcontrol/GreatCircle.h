#pragma once

#include "map/internals/PointLatLng.h"

namespace mapcontrol {

// Initial great-circle bearing from one point to another, degrees in
// [0, 360).
double Bearing(const internals::PointLatLng& from, const internals::PointLatLng& to);

// The point reached from source along the bearing (degrees) after distance
// kilometres on a sphere of radius 6371 km. The longitude is not wrapped.
internals::PointLatLng DestinationPoint(const internals::PointLatLng& source, double bearing, double distance);

}  // namespace mapcontrol
