#include "sdk/KeptPictures.h"

#include "sdk/EngineFrame.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace orvanesdk {

Tarnel::GImage keptCopyOf(const Tarnel::GImage& picture)
{
    AVPixelFormat layout;
    int bytesPerPixel = 0;
    switch (picture.type) {
    case 0:
        layout = AV_PIX_FMT_GRAY8;
        bytesPerPixel = 1;
        break;
    case 16:
        layout = AV_PIX_FMT_RGB24;
        bytesPerPixel = 3;
        break;
    case 24:
        // 32-bit RGB as the toolkit holds it: blue, green, red, 255.
        layout = AV_PIX_FMT_BGRA;
        bytesPerPixel = 4;
        break;
    default:
        return Tarnel::GImage();
    }
    if (picture.empty() || picture.cols <= 0 || picture.rows <= 0)
        return Tarnel::GImage();
    const int longSide = std::max(picture.cols, picture.rows);
    const double scale = std::min(1.0, double(kKeptLongSide) / longSide);
    const int cols = std::max(1, int(std::lround(picture.cols * scale)));
    const int rows = std::max(1, int(std::lround(picture.rows * scale)));
    const bool grey = picture.type == 0;
    Tarnel::GImage copy(cols, rows, grey ? 0 : 16);
    if (copy.empty())
        return Tarnel::GImage();
    // Each pixel of the copy is the mean of the source pixels it covers
    // (area scaling), worked out on this thread: the toolkit would scale and
    // convert a picture this large on its global thread pool, threads that
    // the engine neither owns nor ends. Area, not the thumbnails' nearest
    // pixel: the point's window shows this copy large, where picked pixels
    // would break fine lines apart.
    const std::unique_ptr<SwsContext, void (*)(SwsContext*)> scaler(
        sws_getContext(picture.cols, picture.rows, layout, cols, rows, grey ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_RGB24,
                       SWS_AREA, nullptr, nullptr, nullptr),
        sws_freeContext);
    if (!scaler)
        return Tarnel::GImage();
    const std::uint8_t* const source[] = {picture.data};
    const int sourceStride[] = {picture.cols * bytesPerPixel};
    std::uint8_t* const target[] = {copy.data};
    const int targetStride[] = {cols * (grey ? 1 : 3)};
    if (sws_scale(scaler.get(), source, sourceStride, 0, picture.rows, target, targetStride) != rows)
        return Tarnel::GImage();
    return copy;
}

void KeptPictures::keep(const SPtr<EngineFrame>& frame, const Tarnel::GImage& picture)
{
    frame->keepPicture(picture);
    frames_.push_back(frame);
    while (frames_.size() > kKeptFrames) {
        frames_.front()->keepPicture(Tarnel::GImage());
        frames_.pop_front();
    }
}

}  // namespace orvanesdk
