#pragma once
// Cutting an H.264 Annex-B byte stream (as written by `ffmpeg -f h264` with
// access-unit delimiters) into access units, one picture each, so a peer can
// send one picture per packet.

#include <cstddef>
#include <string>
#include <vector>

namespace orvane::framestream {

// Offsets where access units begin: the start code (the 4-byte form when the
// stream has one) of every access-unit delimiter. Empty when the stream has
// no delimiter.
std::vector<std::size_t> accessUnitOffsets(const std::string& stream);

// The access units themselves; bytes before the first delimiter go with the
// first unit. Empty when the stream has no delimiter.
std::vector<std::string> splitAccessUnits(const std::string& stream);

}  // namespace orvane::framestream
