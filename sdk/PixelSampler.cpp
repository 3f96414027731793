/*
 * Looks up the colour of one pixel and gives it as red, green and blue whatever order the picture
 * stores; whether its layout can be read is decided once, on construction.
 */
#include "sdk/PixelSampler.h"

#include <cmath>
#include <cstddef>

namespace orvanesdk {

PixelSampler::PixelSampler(const Tarnel::GImage& image) : image_(image)
{
    usable_ = !image_.empty() && image_.cols > 0 && image_.rows > 0 &&
              (image_.type == 0 || image_.type == 16 || image_.type == 24);
}

std::optional<Rgb> PixelSampler::at(double u, double v) const
{
    // The negated comparisons refuse NaN as well, and with negatives gone the casts below round
    // down.
    if (!usable_ || !(u >= 0) || !(v >= 0) || u >= image_.cols || v >= image_.rows)
        return std::nullopt;
    // Rows are taken to follow one another without padding.
    const std::size_t index = std::size_t(int(v)) * std::size_t(image_.cols) + std::size_t(int(u));
    const unsigned char* p = image_.data + index * std::size_t(image_.elemSize());
    switch (image_.type) {
    case 0:
        return Rgb(p[0], p[0], p[0]);
    case 16:
        return Rgb(p[0], p[1], p[2]);
    default:
        return Rgb(p[2], p[1], p[0]);
    }
}

}  // namespace orvanesdk
