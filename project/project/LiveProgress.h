#pragma once
// How a live run goes: the state of the stream's link, and the frames that
// arrived since the run started. Each of them is mapped, skipped (more
// arrived than could wait for the run), not placed or let go by the engine,
// or still queued (waiting for the run or in the engine's queue); the last
// three are known only from an engine that counts its frames.

#include <QString>

#include <cstdint>

struct LiveProgress {
    QString link;
    std::uint64_t received = 0;
    std::uint64_t mapped = 0;
    std::uint64_t skipped = 0;
    // False: the engine cannot tell what became of the frames it was given.
    bool engineCounted = false;
    std::uint64_t notPlaced = 0;
    std::uint64_t letGo = 0;
    std::uint64_t queued = 0;
};
