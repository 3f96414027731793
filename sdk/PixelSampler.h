#pragma once
// Colours read from the frames' pictures, whatever layout the frame gives:
// grey (type 0), red-green-blue (16) or the toolkit's blue-green-red-alpha
// (24). Other layouts give no colour.

#include "framework/geometry/Point.h"
#include "framework/image/GImage.h"

#include <optional>

namespace orvanesdk {

using Rgb = Point3_<unsigned char>;

class PixelSampler {
public:
    explicit PixelSampler(const Tarnel::GImage& image);

    bool usable() const { return usable_; }
    // The pixel holding the continuous position (u, v); none outside.
    std::optional<Rgb> at(double u, double v) const;

private:
    Tarnel::GImage image_;
    bool usable_ = false;
};

}  // namespace orvanesdk
