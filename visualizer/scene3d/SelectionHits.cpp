/*
 * Walks the variable-length records by their own name counts; a negative hit count, GL's sign of
 * overflow, reads nothing.
 */
#include "visualizer/scene3d/SelectionHits.h"

std::optional<unsigned> nearestHitName(const unsigned* buffer, size_t size, int hits)
{
    std::optional<unsigned> name;
    unsigned nearest = 0;
    size_t at = 0;
    for (int hit = 0; hit < hits && at + 3 <= size; ++hit) {
        const unsigned names = buffer[at];
        const unsigned depth = buffer[at + 1];
        if (names > 0 && at + 3 < size && (!name || depth < nearest)) {
            name = buffer[at + 3];
            nearest = depth;
        }
        // A record without names still takes three values, one with two names takes five.
        at += 3 + size_t(names);
    }
    return name;
}
