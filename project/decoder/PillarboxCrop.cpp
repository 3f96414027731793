#include "project/decoder/PillarboxCrop.h"

#include <algorithm>
#include <cstddef>

namespace orvane::decoder {

namespace {

constexpr int kBgraType = 24;
constexpr int kBytesPerPixel = 4;
constexpr int kBarredWidth = 1280;
constexpr int kBarredHeight = 720;
constexpr int kBarWidth = 160;

// A black bar decoded from a lossy stream is not all zeros: next to a busy
// picture its pixels ring a little. A part of the picture counts as black
// when hardly any pixel has a channel above the noise.
constexpr unsigned char kNoise = 24;
constexpr std::size_t kNoisyPixelsPerMille = 5;

// Columns [left, left + width) over every row.
bool isBlack(const Tarnel::GImage& picture, int left, int width)
{
    const std::size_t allowed = std::size_t(width) * std::size_t(picture.rows) * kNoisyPixelsPerMille / 1000;
    std::size_t noisy = 0;
    for (int row = 0; row < picture.rows; ++row) {
        const unsigned char* pixel =
            picture.data + (std::size_t(row) * std::size_t(picture.cols) + std::size_t(left)) * kBytesPerPixel;
        for (int column = 0; column < width; ++column, pixel += kBytesPerPixel) {
            if (std::max({pixel[0], pixel[1], pixel[2]}) > kNoise && ++noisy > allowed)
                return false;
        }
    }
    return true;
}

}  // namespace

void PillarboxCrop::newStream()
{
    verdict_ = Verdict::Undecided;
}

PillarboxCrop::Verdict PillarboxCrop::judge(const Tarnel::GImage& picture) const
{
    if (picture.cols != kBarredWidth || picture.rows != kBarredHeight || picture.type != kBgraType)
        return Verdict::Keep;
    const int middle = kBarredWidth - 2 * kBarWidth;
    // Black all over tells nothing about the stream.
    if (isBlack(picture, kBarWidth, middle))
        return Verdict::Undecided;
    return isBlack(picture, 0, kBarWidth) && isBlack(picture, kBarWidth + middle, kBarWidth) ? Verdict::Crop
                                                                                              : Verdict::Keep;
}

bool PillarboxCrop::apply(Tarnel::GImage& picture)
{
    if (picture.cols != width_ || picture.rows != height_) {
        width_ = picture.cols;
        height_ = picture.rows;
        verdict_ = Verdict::Undecided;
    }
    if (verdict_ == Verdict::Undecided)
        verdict_ = judge(picture);
    if (verdict_ != Verdict::Crop)
        return true;
    const int width = kBarredWidth - 2 * kBarWidth;
    const std::size_t sourceStride = std::size_t(kBarredWidth) * kBytesPerPixel;
    const std::size_t rowBytes = std::size_t(width) * kBytesPerPixel;
    Tarnel::GImage middle(width, kBarredHeight, kBgraType);
    if (middle.empty())
        return false;
    for (int row = 0; row < kBarredHeight; ++row)
        std::copy_n(picture.data + std::size_t(row) * sourceStride + std::size_t(kBarWidth) * kBytesPerPixel,
                    rowBytes, middle.data + std::size_t(row) * rowBytes);
    picture = std::move(middle);
    return true;
}

}  // namespace orvane::decoder
