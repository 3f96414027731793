#pragma once
// Whether an image project's photos are still where its file says: a
// project folder moved without its photos, or photos moved away from it,
// leave frames whose picture can no longer be read.

#include "framework/core/SPtr.h"

#include <cstddef>
#include <string>
#include <vector>

class OrvaneFrame;

struct MissingPhotos {
    std::size_t count = 0;
    // Where the first of them was expected (local 8-bit encoding).
    std::string first;
};

// The photos whose file is not there; frames of no file (live pictures)
// are never missing.
MissingPhotos findMissingPhotos(const std::vector<SPtr<OrvaneFrame>>& frames);
