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

// The full picture of an image file (path in the local 8-bit encoding),
// converted as gimageFromQImage would convert the toolkit's reading of it:
// JPEG files are decoded straight into the image's own buffer, other
// formats through the toolkit. Empty when the file cannot be read or states
// more pixels than "Dataset.MaxPixels" allows (which is logged).
Tarnel::GImage readPicture(const std::string& path);

// The 128-pixel-wide thumbnail of an image file (path in the local 8-bit
// encoding), always type 24; empty, with "Failed to read image: " in the log,
// when the file cannot be read.
Tarnel::GImage makeThumbnail(const std::string& path);
// The same in two steps, for callers that decode in one order and report in
// another: readThumbnail logs nothing, thumbnailOrReport passes a thumbnail
// read from the path on and logs the failure when it is empty.
Tarnel::GImage readThumbnail(const std::string& path);
Tarnel::GImage thumbnailOrReport(const std::string& path, Tarnel::GImage thumbnail);
// "Failed to read image: " and the path (local 8-bit encoding) in the log.
void reportUnreadImage(const std::string& path);

// A thumbnail saved beside a project (path in the local 8-bit encoding),
// read as readThumbnail reads a photo, but only when the file states no more
// pixels than the thumbnails the program saves, with room to spare (512 x
// 512): a few bytes can state a picture of a gigabyte. `tooLarge` tells that
// it states more, which is logged and not decoded. Empty, and not logged,
// when the file cannot be read.
Tarnel::GImage readSavedThumbnail(const std::string& path, bool& tooLarge);

// A JPEG file of the picture at the given quality (0-100), in memory; empty
// when it cannot be encoded.
std::string encodeJpeg(const QImage& picture, int quality);

// A thumbnail kept small: encoded as JPEG, a few KB instead of the 48 KB of
// its pixels; and decoded again (type 24). Empty for an empty thumbnail, or
// bytes that hold no JPEG picture.
std::string encodeThumbnail(const Tarnel::GImage& thumbnail);
Tarnel::GImage thumbnailFromBytes(const std::string& encoded);
