#pragma once
// Reading the hit records a GL selection pass leaves in its buffer: per
// record the count of names, the minimum and maximum depth, then the names.

#include <cstddef>
#include <optional>

// The first name of the nearest record: the smallest minimum depth, compared
// as unsigned 32-bit values, the earlier record on equal depths. None when
// no record holds a name. Records that would run past `size` are not read.
std::optional<unsigned> nearestHitName(const unsigned* buffer, size_t size, int hits);
