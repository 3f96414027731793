#pragma once
// Readers of what the window exports, for checks against the files
// themselves.

#include <cstddef>
#include <string>
#include <vector>

namespace orvane::test {

// The header lines of an ASCII PLY file before "end_header", and in
// vertexLines the non-empty lines after it.
std::vector<std::string> plyHeader(const std::string& file, std::size_t& vertexLines);

// "<width> <height>" of a picture file's first image as ImageMagick reads
// it; empty when ImageMagick cannot read it.
std::string identifiedSize(const std::string& file);

}  // namespace orvane::test
