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
constexpr int kMiddleWidth = kBarredWidth - 2 * kBarWidth;

// A black bar decoded from a lossy stream is not all zeros: next to a busy
// picture its pixels ring a little, and the deblocking filter and the
// chroma's half resolution carry the picture's edge a few columns into the
// bar. The columns next to the picture are not looked at; of the rest, a bar
// counts as black when hardly any pixel has a channel above the noise.
constexpr int kEdgeColumns = 8;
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

bool barsBlack(const Tarnel::GImage& picture)
{
    const int judged = kBarWidth - kEdgeColumns;
    return isBlack(picture, 0, judged) && isBlack(picture, kBarredWidth - judged, judged);
}

}  // namespace

bool PillarboxCrop::apply(Tarnel::GImage& picture)
{
    if (picture.cols != kBarredWidth || picture.rows != kBarredHeight || picture.type != kBgraType || barsShown_)
        return true;
    if (!barsBlack(picture)) {
        barsShown_ = true;
        return true;
    }
    const std::size_t sourceStride = std::size_t(kBarredWidth) * kBytesPerPixel;
    const std::size_t rowBytes = std::size_t(kMiddleWidth) * kBytesPerPixel;
    Tarnel::GImage middle(kMiddleWidth, kBarredHeight, kBgraType);
    if (middle.empty())
        return false;
    for (int row = 0; row < kBarredHeight; ++row)
        std::copy_n(picture.data + std::size_t(row) * sourceStride + std::size_t(kBarWidth) * kBytesPerPixel,
                    rowBytes, middle.data + std::size_t(row) * rowBytes);
    picture = std::move(middle);
    return true;
}

}  // namespace orvane::decoder
