#pragma once
// Readable failure messages for the map values.

#include "map/core/Point.h"
#include "map/internals/PointLatLng.h"

#include <ostream>

namespace core {
inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << (p.empty ? ", empty)" : ")");
}
}  // namespace core

namespace internals {
inline void PrintTo(const PointLatLng& p, std::ostream* os)
{
    os->precision(17);
    *os << "(" << p.Lat << ", " << p.Lng << (p.empty ? ", empty)" : ")");
}
}  // namespace internals
