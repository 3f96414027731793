#pragma once
// Turns an engine mosaic tile into a picture the map view can draw.
//
// Tiles are meant to be 8-bit with four channels (blue, green, red, alpha in
// memory). Each pixel is made either fully opaque (any alpha above 0) or
// fully transparent (alpha 0), so that the mosaic never blends with the base
// map at its ragged edges. Grey and three-channel tiles carry no alpha and
// are drawn opaque; tiles of any other type are not drawn.

#include "framework/image/GImage.h"

#include <QImage>

// Writes the tile into `picture` (premultiplied 32-bit ARGB, reusing its
// buffer when the size fits, so a painter may draw tile after tile through
// one buffer) and returns true; false, leaving `picture` alone, for an empty
// tile or one of another type.
bool engineTilePicture(const Tarnel::GImage& tile, QImage& picture);
