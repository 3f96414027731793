#pragma once
// A peer may end a payload with the delimiter that opens its next access
// unit. Those bytes are kept back from the parser until more data arrives, so
// they count as the start of the next payload rather than the end of this one.

#include <cstddef>

namespace orvane::decoder {

// Number of bytes at the end of `data` that form a trailing delimiter
// sequence (filler start + delimiter: 11, two delimiters: 12, one
// delimiter: 6), or 0 when the buffer does not end with one.
std::size_t heldBackDelimiterLength(const unsigned char* data, std::size_t size);

}  // namespace orvane::decoder
