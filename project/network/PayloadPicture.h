#pragma once
// The picture of a raw or JPEG payload (H.264 goes through CDecoder).

#include "framework/image/GImage.h"
#include "project/network/FramePacketHeader.h"

#include <QByteArray>

// width x height x 3 bytes of red, green, blue from the header's size, as
// type 16; empty when the payload is shorter or the size is zero. Bytes past
// the picture are ignored.
Tarnel::GImage rawPayloadPicture(const FramePacketHeader& header, const QByteArray& payload);

// The decoded JPEG file; empty when it does not decode.
Tarnel::GImage jpegPayloadPicture(const QByteArray& payload);
