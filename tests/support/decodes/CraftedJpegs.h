#pragma once
// JPEG files a stranger may send, written for tests and benchmarks by
// libjpeg's own compressor and then reshaped at byte level.

#include <string>

namespace orvane::test {

// What a crafted picture shows: noise in colour or grey, so that every
// scan carries data for every block, or one flat grey, whose scans take
// a few bytes however large the picture.
enum class CraftedPixels { Colour, Grey, FlatGrey };

// A progressive JPEG of width x height pixels holding `scans` scans:
// libjpeg's standard progression (six scans for grey, ten for colour) with
// its last scan, a refinement of the AC coefficients, repeated. A decoder
// accepts a repeated scan with a warning and walks every block of the
// picture for each. Fewer scans than the standard progression give the
// standard progression; one scan gives a baseline JPEG.
std::string manyScanJpeg(int width, int height, int scans, CraftedPixels pixels = CraftedPixels::Colour);

// The start of a baseline JPEG stating width x height pixels, cut right
// after the header of its scan: a header and no picture data.
std::string jpegWithoutScanData(int width, int height);

// The number of scans (start-of-scan markers) in a JPEG file.
int scanCount(const std::string& jpeg);

}  // namespace orvane::test
