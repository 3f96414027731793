#pragma once
// The ground cells that already hold a point of the engine's cloud. A frame
// over ground that earlier frames sampled adds no point where one lies in
// the same cell, so the cloud grows with the ground a flight covers, not
// with the frames it takes of it: a live stream of a dozen frames a second
// flies over the same ground again and again. Worker thread only.

#include "framework/geometry/Point.h"

#include <cstdint>
#include <unordered_set>

namespace orvanesdk {

class GroundCells {
public:
    // Cells of `metres` a side, east and north; a size of 0 or less takes
    // every point.
    explicit GroundCells(double metres = 0) : size_(metres) {}

    double size() const { return size_; }
    // True, and the cell of `ground` is taken, when no point lies in it yet.
    bool take(const Point3d& ground);

private:
    double size_;
    std::unordered_set<std::uint64_t> taken_;
};

}  // namespace orvanesdk
