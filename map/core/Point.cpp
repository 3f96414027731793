/*
 * Unpacks points from one word and hashes them.
 */
#include "map/core/Point.h"

#include <cstdint>

namespace core {

const Point Point::Empty;

// 0x0002FFFF gives X -1 and Y 2.
Point::Point(int packed)
    : X(static_cast<std::int16_t>(static_cast<std::uint32_t>(packed) & 0xFFFFu)),
      Y(packed >> 16),
      empty(false)
{
}

uint qHash(const Point& p, uint seed) noexcept
{
    // The empty flag is left out, as in operator==, so equal points hash alike.
    return (static_cast<uint>(p.X) ^ static_cast<uint>(p.Y)) ^ seed;
}

}  // namespace core
