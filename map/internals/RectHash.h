#pragma once

#include <cstdint>

namespace internals {

// Mixes the four words of a rectangle so that rectangles differing only by
// a swap of size and position rarely collide. Shared by the pixel and the
// geographic rectangle so both keep the same hash values.
inline std::uint32_t MixRectHash(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) noexcept
{
    const auto rotl = [](std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); };
    const auto rotr = [](std::uint32_t v, int n) { return (v >> n) | (v << (32 - n)); };
    return x ^ rotl(y, 13) ^ rotr(w, 6) ^ rotl(h, 7);
}

}  // namespace internals
