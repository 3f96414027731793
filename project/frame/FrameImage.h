#pragma once
// Conversions from the toolkit's decoded pictures to the images frames carry.

#include "framework/image/GImage.h"

#include <string>

class QImage;

// Grey pictures become type 0, 24-bit RGB type 16 (red, green, blue), and
// everything else type 24 through 32-bit RGB (blue, green, red, 255 in
// memory). Row padding of the source is left out. A null picture gives an
// empty image.
Tarnel::GImage gimageFromQImage(const QImage& picture);

// The other way: a picture over the image's own pixels (valid while the
// image lives) for types 0, 16 and 24; a null picture for any other type.
QImage qimageViewOf(const Tarnel::GImage& image);

// The 128-pixel-wide thumbnail of an image file (path in the local 8-bit
// encoding), always type 24; empty, with "Failed to read image: " in the log,
// when the file cannot be read.
Tarnel::GImage makeThumbnail(const std::string& path);
