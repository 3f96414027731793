#pragma once
// What an engine has done with the frames given to it, as it answers the
// command "CountFrames". An engine that does not count leaves `counted`
// false: then nobody can tell when it is done.

#include <cstdint>

struct FrameCount {
    bool counted = false;
    // Frames given to processFrame.
    std::uint64_t given = 0;
    // Of those, the ones it is done with: placed on the map, refused or
    // dropped. Counted only once their results have been handed out.
    std::uint64_t done = 0;
    // Placed on the map.
    std::uint64_t mapped = 0;
    // Refused because they tell no GPS position.
    std::uint64_t withoutPosition = 0;
};
