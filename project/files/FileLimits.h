#pragma once
// How much of each kind of project file the program takes. The bounds sit
// well above what a survey makes (a project of 100,000 photos is about
// 45 MB) and keep the largest file accepted within 1 GB of memory while it
// is read, everything it builds included.

#include "framework/util/BoundedRead.h"

#include <cstddef>

// Frames of one dataset, whatever file lists them: every frame costs memory
// and, for photos, two reads of the picture.
constexpr std::size_t kMaxFrames = 100000;

// The XML form is held twice while it is parsed (as read, and in the
// parser's own buffer) and parses into up to 120 bytes per element,
// attribute or run of text, so their count is bounded as well as the bytes:
// a project of 100,000 frames has 2.3 million.
inline const Tarnel::ReadLimit kProjectFileLimit{"project file", std::uint64_t(128) << 20};
constexpr std::size_t kMaxProjectMarkup = 3000000;
// Attributes of one tag: the parser compares each with all earlier ones of
// its tag, so its time grows with their square (1.4 million of them would
// parse for hours). The program writes three at most.
constexpr std::size_t kMaxTagAttributes = 64;
// Elements on one path down from the top: the XML parser reads no deeper
// (past it only an empty element). A project file nests one element per
// piece of a variable's name.
constexpr std::size_t kMaxElementDepth = 98;

// The script form holds the variables alone (its frames are in
// "imageLists.txt"), and its parse cannot be stopped half way.
constexpr std::size_t kMaxProjectScriptBytes = std::size_t(4) << 20;

// What the variables of a project file may add to its store: a project has
// a few dozen, two more per camera. The bytes count their names (the
// element names on their path) and values.
constexpr std::size_t kMaxProjectVariables = 100000;
constexpr std::size_t kMaxProjectVariableBytes = std::size_t(16) << 20;

// No file has a longer path; a frame of one could never be read.
constexpr std::size_t kMaxImagePathBytes = 4096;

// One image path per line.
inline const Tarnel::ReadLimit kImageListLimit{"image list", std::uint64_t(16) << 20, 4096, kMaxFrames};

// "imageLists.txt": a path and up to fifteen numbers per line.
inline const Tarnel::ReadLimit kFrameListLimit{"frame list", std::uint64_t(64) << 20, 8192, kMaxFrames};
