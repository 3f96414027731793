#include "map/internals/RectLatLng.h"

#include "map/internals/RectHash.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace internals {

const RectLatLng RectLatLng::Empty;

namespace {

// Truncates toward zero into 64 bits and keeps the low word. NaN and values
// beyond the 64-bit range have no integer part; they hash as 0 and as the
// nearest 64-bit bound instead of relying on what the conversion does.
std::uint32_t lowWordOfIntegerPart(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double limit = 9223372036854775808.0;  // 2^63
    std::int64_t whole;
    if (v >= limit)
        whole = std::numeric_limits<std::int64_t>::max();
    else if (v < -limit)
        whole = std::numeric_limits<std::int64_t>::min();
    else
        whole = static_cast<std::int64_t>(v);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole));
}

}  // namespace

uint qHash(const RectLatLng& r, uint seed) noexcept
{
    return MixRectHash(lowWordOfIntegerPart(r.Lng), lowWordOfIntegerPart(r.Lat),
                       lowWordOfIntegerPart(r.WidthLng), lowWordOfIntegerPart(r.HeightLat)) ^ seed;
}

}  // namespace internals
