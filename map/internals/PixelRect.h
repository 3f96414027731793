#pragma once

#include <QtGlobal>

namespace internals {

// A rectangle of pixels: left, top, width, height.
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    static const PixelRect Empty;

    constexpr PixelRect() = default;
    constexpr PixelRect(int x, int y, int width, int height) : X(x), Y(y), Width(width), Height(height) {}

    constexpr int Right() const { return X + Width; }
    constexpr int Bottom() const { return Y + Height; }

    static PixelRect FromLTRB(int left, int top, int right, int bottom);
    static PixelRect Inflate(const PixelRect& rect, int x, int y);
    // Rectangles that only touch give a rectangle of zero width or height;
    // disjoint ones give Empty.
    static PixelRect Intersect(const PixelRect& a, const PixelRect& b);
    static PixelRect Union(const PixelRect& a, const PixelRect& b);
};

constexpr bool operator==(const PixelRect& a, const PixelRect& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}
constexpr bool operator!=(const PixelRect& a, const PixelRect& b) { return !(a == b); }

uint qHash(const PixelRect& r, uint seed = 0) noexcept;

}  // namespace internals
