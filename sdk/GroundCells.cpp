/*
 * Maps a ground position to its square cell and claims it once.
 */
#include "sdk/GroundCells.h"

#include <cmath>

namespace orvanesdk {

bool GroundCells::take(const Point3d& ground)
{
    if (!(size_ > 0))
        return true;
    const auto east = std::int32_t(std::floor(ground.x / size_));
    const auto north = std::int32_t(std::floor(ground.y / size_));
    // Without the inner cast, a negative north would overwrite east's half.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(east)) << 32) | std::uint32_t(north);
    return taken_.insert(key).second;
}

}  // namespace orvanesdk
