#pragma once
// How a live run goes: the state of the stream's link, and the frames that
// arrived since the run started, how many of them the engine mapped and how
// many were skipped (more arrived than could wait for the run).

#include <QString>

#include <cstdint>

struct LiveProgress {
    QString link;
    std::uint64_t received = 0;
    std::uint64_t mapped = 0;
    std::uint64_t skipped = 0;
};
