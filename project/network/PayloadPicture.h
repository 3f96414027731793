#pragma once
// The picture of a raw or JPEG payload (H.264 goes through CDecoder).

#include "framework/image/GImage.h"
#include "project/network/FramePacketHeader.h"

#include <QByteArray>

// width x height x 3 bytes of red, green, blue from the header's size, as
// type 16; empty when the payload is shorter, the size is zero or above the
// pixel limit. Bytes past the picture are ignored.
Tarnel::GImage rawPayloadPicture(const FramePacketHeader& header, const QByteArray& payload);

// The decoded JPEG file; empty when it does not decode or states more
// pixels than the limit (which is logged with the header's details).
Tarnel::GImage jpegPayloadPicture(const FramePacketHeader& header, const QByteArray& payload);
