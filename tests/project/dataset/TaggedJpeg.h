#pragma once
// JPEG fixtures tagged by exiftool, the independent tool, at test time.

#include <string>

namespace orvane::test {

// A width x height JPEG at path; `exiftoolArgs` are tag assignments such as
// "-GPSLatitude=30"; `xmpAttributes` (may be empty) become the attributes of
// the packet's rdf:Description. Fails the test when exiftool fails.
void makeTaggedJpeg(const std::string& path, int width, int height, const std::string& exiftoolArgs,
                    const std::string& xmpAttributes = std::string());

// Single quotes for the shell.
std::string shellQuoted(const std::string& text);

}  // namespace orvane::test
