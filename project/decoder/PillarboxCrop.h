#pragma once
// Some peers send a 4:3 camera inside a 1280x720 stream, between black side
// bars 160 columns wide; their frames carry the 960x720 picture between the
// bars, which is what their cameras are calibrated for. Whether a stream is
// such a one is decided once, on its first picture that shows anything, and
// kept until the picture size changes or the stream ends: a 16:9 picture
// whose edges happen to be dark must not switch the frames' camera.

#include "framework/image/GImage.h"

namespace orvane::decoder {

class PillarboxCrop {
public:
    // Replaces a BGRA picture (type 24) of a pillarboxed stream by the part
    // between its bars. False when the cropped picture cannot be had.
    bool apply(Tarnel::GImage& picture);
    // The next picture begins a new stream, to be judged afresh.
    void newStream();

private:
    enum class Verdict { Undecided, Crop, Keep };

    Verdict judge(const Tarnel::GImage& picture) const;

    Verdict verdict_ = Verdict::Undecided;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace orvane::decoder
