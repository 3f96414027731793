#pragma once
// Resampling through a smooth mapping. Painting a tile from a photo, an
// export from tiles and tiles from an imported image all ask, for every
// target pixel, where its centre comes from. That mapping (a camera
// projection, a change of map projection) is smooth, so it is computed
// exactly every kStep pixels and interpolated linearly between, which stays
// far below a pixel off while costing a few operations per pixel.

#include "framework/image/GImage.h"

#include <cstddef>
#include <vector>

namespace orvanesdk {

constexpr int kWarpStep = 16;

// target: type 24 (blue, green, red, alpha). at(x, y) gives the mapping's
// value (a point type with + and scalar *) at the centre of target pixel
// (x, y); it is asked only for x and y that are multiples of kWarpStep, up to
// one step past the last pixel. paint(value, pixel) writes the target pixel
// and says whether it did. The result: whether any pixel was painted.
template <typename Value, typename At, typename Paint>
bool warp(Tarnel::GImage& target, At&& at, Paint&& paint)
{
    const int columns = target.cols / kWarpStep + 2;
    const int rows = target.rows / kWarpStep + 2;
    std::vector<Value> nodes(std::size_t(columns) * std::size_t(rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            nodes[std::size_t(j) * columns + i] = at(i * kWarpStep, j * kWarpStep);

    bool painted = false;
    for (int y = 0; y < target.rows; ++y) {
        const int j = y / kWarpStep;
        const double fy = double(y % kWarpStep) / kWarpStep;
        const Value* upper = &nodes[std::size_t(j) * columns];
        const Value* lower = upper + columns;
        unsigned char* row = target.data + std::size_t(y) * std::size_t(target.cols) * 4;
        for (int x = 0; x < target.cols; ++x) {
            const int i = x / kWarpStep;
            const double fx = double(x % kWarpStep) / kWarpStep;
            const Value value = (upper[i] * (1 - fx) + upper[i + 1] * fx) * (1 - fy) +
                                (lower[i] * (1 - fx) + lower[i + 1] * fx) * fy;
            painted = paint(value, row + std::size_t(x) * 4) || painted;
        }
    }
    return painted;
}

}  // namespace orvanesdk
