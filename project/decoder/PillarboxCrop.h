#pragma once
// Some peers send a 4:3 camera inside a 1280x720 stream, between black side
// bars 160 columns wide; their frames carry the 960x720 picture between the
// bars, which is what their cameras are calibrated for. A 1280x720 stream is
// taken for such a one only while its bars stay black: the first picture
// whose bars show anything proves it 16:9, and its pictures stay whole from
// then on, whatever later pictures show at the edges. Pictures before that,
// dark ones too, are cut, so a stream changes picture size (and with it the
// frames' camera) at most once for this reason: a 16:9 stream that opens on
// a splash on black or fades in is cut only until its bars fill.

#include "framework/image/GImage.h"

namespace orvane::decoder {

class PillarboxCrop {
public:
    // Replaces a BGRA picture (type 24) of a stream still taken for a
    // pillarboxed one by the part between its bars. False when the cropped
    // picture cannot be had.
    bool apply(Tarnel::GImage& picture);

private:
    // A 1280x720 picture showed something in its bars. Kept over changes of
    // the picture size and over the ends of streams: a live link's streams
    // come from one camera.
    bool barsShown_ = false;
};

}  // namespace orvane::decoder
