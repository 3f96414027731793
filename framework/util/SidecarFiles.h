#pragma once
// The files an ortho image export writes beside a TIFF image: its world file
// (where the image lies) and its coordinate system, so that GIS tools place
// it without asking. The engine writes them; the window asks before they
// replace files the user did not pick and tells why they could not be.

#include <cstdint>
#include <string>
#include <vector>

namespace Tarnel {

// A world file is six numbers, one a line: a larger file is some other
// file, which an export neither reads nor replaces.
constexpr std::uint64_t kWorldFileMaxBytes = 4096;

struct Sidecars {
    std::string worldFile;         // ".tfw"
    std::string coordinateSystem;  // ".prj"
};

// The sidecars of an image file name (a byte string) ending in ".tif" or
// ".tiff", in any case; false for any other name.
bool sidecarsOf(const std::string& image, Sidecars& out);

// True when `worldFile` names a regular file (not through a link) larger
// than kWorldFileMaxBytes: some other file of the user's, which an export
// leaves as it is.
bool tooLargeForWorldFile(const std::string& worldFile);

}  // namespace Tarnel
