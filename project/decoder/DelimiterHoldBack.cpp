/*
 * Compares the end of a buffer with three fixed byte patterns and answers the length of the one
 * that matches, keeping no state between calls.
 */
#include "project/decoder/DelimiterHoldBack.h"

#include <cstring>

namespace orvane::decoder {

namespace {

const unsigned char kDelimiter[] = {0x00, 0x00, 0x00, 0x01, 0x09, 0x10};
const unsigned char kFillerThenDelimiter[] = {0x00, 0x00, 0x00, 0x01, 0x0C, 0x00,
                                              0x00, 0x00, 0x01, 0x09, 0x10};
const unsigned char kTwoDelimiters[] = {0x00, 0x00, 0x00, 0x01, 0x09, 0x10,
                                        0x00, 0x00, 0x00, 0x01, 0x09, 0x10};

template <std::size_t N>
bool endsWith(const unsigned char* data, std::size_t size, const unsigned char (&tail)[N])
{
    // The size test must come first: with fewer than N bytes the subtraction would point before
    // the buffer.
    return size >= N && std::memcmp(data + size - N, tail, N) == 0;
}

}  // namespace

std::size_t heldBackDelimiterLength(const unsigned char* data, std::size_t size)
{
    // The longer forms end with the short one, so they are tried first.
    if (endsWith(data, size, kFillerThenDelimiter))
        return sizeof kFillerThenDelimiter;
    // Twelve bytes holding two delimiters answer 12 here; the short form alone would answer 6 and
    // leave the first delimiter behind.
    if (endsWith(data, size, kTwoDelimiters))
        return sizeof kTwoDelimiters;
    if (endsWith(data, size, kDelimiter))
        return sizeof kDelimiter;
    return 0;
}

}  // namespace orvane::decoder
