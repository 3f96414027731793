#pragma once
// How much of each kind of project file the program takes. The bounds sit
// far above what a survey makes (a project of 2,000 photos is about 1 MB)
// and keep a file someone sent from costing more than a few hundred MB.

#include "framework/util/BoundedRead.h"

#include <cstddef>

// Frames of one dataset, whatever file lists them: every frame costs memory
// and, for photos, two reads of the picture.
constexpr std::size_t kMaxFrames = 100000;

// The XML form parses into about a hundred bytes per element or attribute,
// so their count is bounded as well as the bytes.
inline const Tarnel::ReadLimit kProjectFileLimit{"project file", std::uint64_t(256) << 20};
constexpr std::size_t kMaxProjectMarkup = 4000000;

// One image path per line.
inline const Tarnel::ReadLimit kImageListLimit{"image list", std::uint64_t(16) << 20, 4096, kMaxFrames};

// "imageLists.txt": a path and up to fifteen numbers per line.
inline const Tarnel::ReadLimit kFrameListLimit{"frame list", std::uint64_t(64) << 20, 8192, kMaxFrames};
