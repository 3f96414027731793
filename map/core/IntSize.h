#pragma once

namespace core {

// Width and height of a tile, a tile-index bound, a tile count or a world
// image; a plain pair without an empty state.
struct IntSize {
    int Width = 0;
    int Height = 0;

    constexpr IntSize() = default;
    constexpr IntSize(int width, int height) : Width(width), Height(height) {}
};

}  // namespace core
