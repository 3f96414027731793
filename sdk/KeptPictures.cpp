#include "sdk/KeptPictures.h"

#include "sdk/EngineFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace orvanesdk {

Tarnel::GImage keptCopyOf(const Tarnel::GImage& picture)
{
    // The source's bytes of red, green and blue in a pixel (grey: one).
    std::array<int, 3> rgb;
    int stride = 0;
    switch (picture.type) {
    case 0:
        rgb = {0, 0, 0};
        stride = 1;
        break;
    case 16:
        rgb = {0, 1, 2};
        stride = 3;
        break;
    case 24:
        // 32-bit RGB as the toolkit holds it: blue, green, red, 255.
        rgb = {2, 1, 0};
        stride = 4;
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
    const int channels = picture.type == 0 ? 1 : 3;
    // Each pixel of the copy is the mean of the source pixels it covers,
    // worked out here: the toolkit would scale and convert a picture this
    // large on its global thread pool, threads that the engine neither owns
    // nor ends.
    Tarnel::GImage copy(cols, rows, channels == 1 ? 0 : 16);
    const std::size_t sourceRow = std::size_t(picture.cols) * std::size_t(stride);
    for (int y = 0; y < rows; ++y) {
        const int top = int(std::int64_t(y) * picture.rows / rows);
        const int bottom = std::max(top + 1, int(std::int64_t(y + 1) * picture.rows / rows));
        unsigned char* out = copy.data + std::size_t(y) * std::size_t(cols) * std::size_t(channels);
        for (int x = 0; x < cols; ++x) {
            const int left = int(std::int64_t(x) * picture.cols / cols);
            const int right = std::max(left + 1, int(std::int64_t(x + 1) * picture.cols / cols));
            std::array<std::uint64_t, 3> sum{};
            for (int sy = top; sy < bottom; ++sy) {
                const unsigned char* row = picture.data + std::size_t(sy) * sourceRow;
                for (int sx = left; sx < right; ++sx) {
                    const unsigned char* pixel = row + std::size_t(sx) * std::size_t(stride);
                    for (int c = 0; c < channels; ++c)
                        sum[std::size_t(c)] += pixel[rgb[std::size_t(c)]];
                }
            }
            const std::uint64_t count = std::uint64_t(bottom - top) * std::uint64_t(right - left);
            for (int c = 0; c < channels; ++c)
                *out++ = static_cast<unsigned char>((sum[std::size_t(c)] + count / 2) / count);
        }
    }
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
