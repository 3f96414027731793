/*
 * Combines pixel rectangles through their edges, with right and bottom taken as X + Width and Y +
 * Height, and hashes them for Qt containers.
 */
#include "map/internals/PixelRect.h"

#include "map/internals/RectHash.h"

#include <algorithm>

namespace internals {

const PixelRect PixelRect::Empty;

PixelRect PixelRect::FromLTRB(int left, int top, int right, int bottom)
{
    return {left, top, right - left, bottom - top};
}

// Each side moves by x or y, so the size grows by twice that: {10, 10, 20, 20} inflated by 5, 5
// becomes {5, 5, 30, 30}.
PixelRect PixelRect::Inflate(const PixelRect& rect, int x, int y)
{
    return {rect.X - x, rect.Y - y, rect.Width + 2 * x, rect.Height + 2 * y};
}

PixelRect PixelRect::Intersect(const PixelRect& a, const PixelRect& b)
{
    const int left = std::max(a.X, b.X);
    const int top = std::max(a.Y, b.Y);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    if (right >= left && bottom >= top)
        return FromLTRB(left, top, right, bottom);
    return Empty;
}

// Empty counts as a rectangle at the origin: joined with {10, 10, 5, 5} it gives {0, 0, 15, 15}.
PixelRect PixelRect::Union(const PixelRect& a, const PixelRect& b)
{
    return FromLTRB(std::min(a.X, b.X), std::min(a.Y, b.Y),
                    std::max(a.Right(), b.Right()), std::max(a.Bottom(), b.Bottom()));
}

uint qHash(const PixelRect& r, uint seed) noexcept
{
    return MixRectHash(static_cast<std::uint32_t>(r.X), static_cast<std::uint32_t>(r.Y),
                       static_cast<std::uint32_t>(r.Width), static_cast<std::uint32_t>(r.Height)) ^ seed;
}

}  // namespace internals
