#pragma once
// What an engine has done with the frames given to it, as it answers the
// command "CountFrames", all counted at one moment: every frame given is
// queued, placed, let go or otherwise done with. An engine that does not
// count leaves `counted` false: then nobody can tell when it is done.

#include <algorithm>
#include <cstdint>

struct FrameCount {
    bool counted = false;
    // Frames given to processFrame.
    std::uint64_t given = 0;
    // Of those, the ones it is done with: placed on the map, refused or
    // let go. Counted only once their results have been handed out.
    std::uint64_t done = 0;
    // Placed on the map.
    std::uint64_t mapped = 0;
    // Refused because they tell no GPS position.
    std::uint64_t withoutPosition = 0;
    // Let go unprocessed: pushed out of its queue by newer live frames.
    std::uint64_t letGo = 0;

    // Given but not done with yet: waiting in its queue or in work.
    std::uint64_t queued() const { return given - std::min(given, done); }
    // Done with, but neither placed nor let go.
    std::uint64_t notPlaced() const { return done - std::min(done, mapped + letGo); }
};
