#pragma once
// The picture of a raw or JPEG payload (H.264 goes through CDecoder).

#include "framework/image/GImage.h"
#include "project/network/FramePacketHeader.h"

#include "project/frame/PictureFile.h"

#include <QByteArray>

// The bound on a stream picture's pixels: what the largest raw payload
// carries (about 22 megapixels), and never more than "Dataset.MaxPixels". A
// peer may send a picture with every packet, each decoded on the receive
// thread, so a few bytes must not buy the photo limit's gigabytes.
PixelLimit streamPixelLimit();

// width x height x 3 bytes of red, green, blue from the header's size, as
// type 16; empty when the payload is shorter, the size is zero or above the
// stream's pixel limit. Bytes past the picture are ignored.
Tarnel::GImage rawPayloadPicture(const FramePacketHeader& header, const QByteArray& payload);

// The decoded JPEG file; empty when it does not decode or states more
// pixels than the stream's limit (which is logged with the header's details).
Tarnel::GImage jpegPayloadPicture(const FramePacketHeader& header, const QByteArray& payload);
