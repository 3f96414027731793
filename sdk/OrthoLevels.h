#pragma once
// The images of one picture that a TIFF file holds: the full one (its first
// directory) and the reduced-resolution copies that large orthos carry
// beside it (overviews, in later directories marked as reduced images, or
// in the first directory's SubIFDs). A copy counts when it is a power of
// two smaller on both sides, as the tools that make them halve an image
// again and again (rounding either way), and when it is no transparency
// mask and the library reads it as colour.

#include "framework/image/TiffPieces.h"

#include <cstdint>
#include <vector>

namespace orvanesdk {

struct OrthoLevel {
    std::uint64_t directory = 0;  // offset of its directory in the file
    int shift = 0;                // a pixel of it covers 2^shift x 2^shift full pixels
    Tarnel::TiffLayout layout;
};

// The full image first (shift 0), then each usable reduced copy; the file's
// first directory is the current one when this is called, and some other
// afterwards. At most kMaxOrthoDirectories directories are looked at.
constexpr int kMaxOrthoDirectories = 64;
std::vector<OrthoLevel> orthoLevels(Tarnel::TiffPieces& file);

// The smallest level that still has every pixel of an image shown at
// 1/2^shift: the one with the largest shift not above `shift`.
const OrthoLevel& levelFor(const std::vector<OrthoLevel>& levels, int shift);

}  // namespace orvanesdk
