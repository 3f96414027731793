#pragma once

#include "map/internals/PointLatLng.h"

namespace mapcontrol {

// Eastward and northward metres from one point to another; signed.
struct MetresEastNorth {
    double east = 0;
    double north = 0;
};

// Local flat-earth conversions between degrees and metres, good for the
// short distances of a measuring line or a waypoint drag: the metres per
// degree are taken at one latitude (the mean one, or the start) on the
// WGS-84 ellipsoid.
MetresEastNorth MetresBetween(const internals::PointLatLng& from, const internals::PointLatLng& to);
// model 1 takes a sphere of the ellipsoid's equatorial radius instead.
MetresEastNorth MetresBetween(int model, const internals::PointLatLng& from, const internals::PointLatLng& to);
internals::PointLatLng OffsetByMetres(const internals::PointLatLng& from, double east, double north);

}  // namespace mapcontrol
