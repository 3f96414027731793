/*
 * Checks how many bytes at the end of a buffer are kept back: a closing run of delimiters counts,
 * with any filler between them, while delimiters that a slice follows count for nothing.
 */
#include "project/decoder/DelimiterHoldBack.h"

#include <gtest/gtest.h>

#include <string>

using orvane::decoder::heldBackDelimiterLength;

TEST(DelimiterHoldBack, KeepsBackOnlyATrailingDelimiterSequence)
{
    // The explicit lengths matter: built from the bare literals, the strings would end at their
    // first zero byte.
    const std::string a("\0\0\0\1\x09\x10", 6);
    const std::string filler("\0\0\0\1\x0C", 5);
    const std::string slice("\0\0\0\1\x41\x9a\x02", 7);
    struct Case {
        std::string bytes;
        std::size_t held;
    };
    const Case cases[] = {
        {slice + a, 6},
        {a, 6},
        {slice + filler + a, 11},
        {slice + a + a, 12},
        {a + slice, 0},
        {std::string("\0\0\0\1\x09", 5), 0},  // too short for any form
        {slice + std::string("\0\0\1\x09\x10", 5), 0},  // 3-byte start code
        {slice + std::string("\0\0\0\1\x09\x30", 6), 0},  // another picture type
        {"", 0},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(heldBackDelimiterLength(bytes, c.bytes.size()), c.held)
            << "case of " << c.bytes.size() << " bytes";
    }
}
