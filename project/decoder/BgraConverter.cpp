#include "project/decoder/BgraConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>

namespace orvane::decoder {

namespace {

constexpr int kBgraType = 24;
constexpr int kBytesPerPixel = 4;
// Pixels the scaler writes at a time, at most: rows of a multiple of this
// many pixels end where the scaler stops.
constexpr int kScalerBlock = 32;

}  // namespace

void BgraConverter::ScalerDeleter::operator()(SwsContext* context) const
{
    sws_freeContext(context);
}

BgraConverter::BgraConverter() = default;
BgraConverter::~BgraConverter() = default;

bool BgraConverter::prepareScaler(const AVFrame& frame)
{
    const int width = frame.width;
    const int height = frame.height;
    if (width <= 0 || height <= 0)
        return false;
    // Width, height and format are all compared: a change of any of them
    // (a rotated stream has the same byte size) needs a new scaler.
    if (scaler_ && width == width_ && height == height_ && frame.format == format_)
        return true;
    scaler_.reset(sws_getContext(width, height, static_cast<AVPixelFormat>(frame.format), width, height,
                                  AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler_) {
        width_ = height_ = 0;
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = frame.format;
    return true;
}

// The scaler's vector code writes whole blocks of pixels, so a row whose
// width is not a multiple of the block runs a few bytes past its end. Past
// the last row of an image lie its reference count and its allocation's end;
// such pictures are scaled into padded rows and copied.
bool BgraConverter::scale(const AVFrame& frame, Tarnel::GImage& scaled)
{
    const int rowBytes = width_ * kBytesPerPixel;
    if (width_ % kScalerBlock == 0) {
        uint8_t* planes[4] = {scaled.data, nullptr, nullptr, nullptr};
        int strides[4] = {rowBytes, 0, 0, 0};
        return sws_scale(scaler_.get(), frame.data, frame.linesize, 0, height_, planes, strides) == height_;
    }
    const int paddedRow = (width_ / kScalerBlock + 1) * kScalerBlock * kBytesPerPixel;
    padded_.resize(std::size_t(paddedRow) * std::size_t(height_) + kScalerBlock * kBytesPerPixel);
    uint8_t* planes[4] = {padded_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {paddedRow, 0, 0, 0};
    if (sws_scale(scaler_.get(), frame.data, frame.linesize, 0, height_, planes, strides) != height_)
        return false;
    for (int row = 0; row < height_; ++row)
        std::copy_n(padded_.data() + std::size_t(row) * paddedRow, rowBytes,
                    scaled.data + std::size_t(row) * rowBytes);
    return true;
}

bool BgraConverter::convert(const AVFrame& frame, Tarnel::GImage& picture)
{
    if (!prepareScaler(frame))
        return false;
    // The picture's buffer comes from the pool at the stream's steady size,
    // already mapped, and the scaler writes straight into it.
    Tarnel::GImage scaled(width_, height_, kBgraType);
    if (scaled.empty())
        return false;
    if (!scale(frame, scaled))
        return false;
    picture = std::move(scaled);
    return true;
}

}  // namespace orvane::decoder
