#pragma once
// The picture of a raw or JPEG payload (H.264 goes through CDecoder), and the
// one pixel limit every payload kind of a stream is held to.

#include "framework/image/GImage.h"
#include "project/network/FramePacketHeader.h"

#include "project/frame/PictureFile.h"

#include <QByteArray>

namespace Tarnel {
class Config;
}

// The bound on a stream picture's pixels, whatever its payload kind:
// "Dataset.MaxPixels" as the dataset's own variables (the project file) set
// it, never above the program's, and never above what the largest raw
// payload carries (about 22 megapixels). A peer may send a picture with
// every packet, each decoded on the receive thread, so a few bytes must not
// buy the photo limit's gigabytes. Without variables, the program's.
PixelLimit streamPixelLimit(Tarnel::Config* datasetVariables = nullptr);

// width x height x 3 bytes of red, green, blue from the header's size, as
// type 16; empty when the payload is shorter, the size is zero or above
// `limit`. Bytes past the picture are ignored.
Tarnel::GImage rawPayloadPicture(const FramePacketHeader& header, const QByteArray& payload,
                                 const PixelLimit& limit);

// The JPEG file decoded by the program's JPEG reader (type 24 for colour,
// 0 for grey); empty when it does not decode, states more pixels than
// `limit` or is refused for what it holds (both logged with the header's
// details), or when the receive thread is asked to stop meanwhile.
Tarnel::GImage jpegPayloadPicture(const FramePacketHeader& header, const QByteArray& payload,
                                  const PixelLimit& limit);
