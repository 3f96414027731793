#pragma once
// Where the engine samples each picture for ground points: the centres of a
// grid of cells over the picture. A frame's feature index is its cell's
// place in the grid, row by row, so the frame can give the pixel of every
// point it observes.

#include "framework/geometry/Point.h"

namespace orvanesdk {

// A sparse grid, so that a survey of thousands of photos keeps its cloud to
// a few megabytes.
constexpr int kFeatureColumns = 8;
constexpr int kFeatureRows = 6;
constexpr int kFeatureCount = kFeatureColumns * kFeatureRows;

// The pixel of feature `index` in a picture of width x height pixels.
inline Point2d featurePixelOf(int index, double width, double height)
{
    const int column = index % kFeatureColumns;
    const int row = index / kFeatureColumns;
    return {(column + 0.5) * width / kFeatureColumns, (row + 0.5) * height / kFeatureRows};
}

}  // namespace orvanesdk
