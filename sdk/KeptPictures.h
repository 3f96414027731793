#pragma once
// The pictures of the newest live frames the engine mapped, kept for whoever
// looks at those frames later (the window of a picked ground point shows
// the pictures of the frames that see the point). A photo is read again
// from its file; a live picture has no file, and the frame's own picture is
// a buffer of the decoder's pool, which has to go back to it. So the engine
// keeps copies of its own, scaled to what such a window shows, of a few
// frames only: memory stays the same however long the stream runs.

#include "framework/core/GObject.h"
#include "framework/image/GImage.h"

#include <cstddef>
#include <deque>

namespace orvanesdk {

class EngineFrame;

// The longest side of a kept picture, in pixels.
constexpr int kKeptLongSide = 512;
// How many frames hold a kept picture at once.
constexpr std::size_t kKeptFrames = 32;
// The most a kept picture takes: three bytes a pixel (grey ones take one).
constexpr std::size_t kKeptPictureBytes = std::size_t(kKeptLongSide) * kKeptLongSide * 3;

// A copy of the picture in a buffer of its own, scaled down to at most
// kKeptLongSide pixels on its long side (never up): grey stays grey, colour
// becomes red, green, blue (type 16). Empty for a picture of a layout the
// engine cannot read.
Tarnel::GImage keptCopyOf(const Tarnel::GImage& picture);

class KeptPictures {
public:
    // The frame holds the picture from now on; the oldest frame beyond
    // kKeptFrames lets go of its own.
    void keep(const SPtr<EngineFrame>& frame, const Tarnel::GImage& picture);

private:
    std::deque<SPtr<EngineFrame>> frames_;  // oldest first
};

}  // namespace orvanesdk
