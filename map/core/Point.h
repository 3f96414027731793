#pragma once

#include "map/core/IntSize.h"

#include <QtGlobal>

namespace core {

// A tile index or a pixel position. Only a default-made point is empty, and
// the flag takes no part in comparisons, so (0, 0) from two ints still
// equals Empty.
struct Point {
    int X = 0;
    int Y = 0;
    bool empty = true;

    static const Point Empty;

    constexpr Point() = default;
    constexpr Point(int x, int y) : X(x), Y(y), empty(false) {}
    // Unpacks (x, y) from the low and high halves of one word, each half a
    // signed 16-bit number.
    explicit Point(int packed);
    explicit constexpr Point(const IntSize& size) : X(size.Width), Y(size.Height), empty(false) {}
};

constexpr bool operator==(const Point& a, const Point& b) { return a.X == b.X && a.Y == b.Y; }
constexpr bool operator!=(const Point& a, const Point& b) { return !(a == b); }

uint qHash(const Point& p, uint seed = 0) noexcept;

}  // namespace core
