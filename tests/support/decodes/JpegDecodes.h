#pragma once
// Counts the JPEG pictures this process decodes, from libjpeg's own calls:
// the program carries a stand-in for the library's jpeg_start_decompress
// that passes each call on and notes what it decodes, whoever calls it (the
// frames' reader, the toolkit's JPEG plug-in). A program that links this
// library must export its symbols (ENABLE_EXPORTS), so that the libraries'
// calls reach the stand-in.

#include <functional>

namespace orvane::test {

// Whole pictures of width x height decoded so far (reduced decodes, as
// thumbnails are made, do not count).
int fullJpegDecodes(int width, int height);

// Runs `hook` on the decoding thread each time a decode starts, after its
// header was read and before the library takes in any scan; none when
// empty.
void onDecodeStart(std::function<void()> hook);

}  // namespace orvane::test
