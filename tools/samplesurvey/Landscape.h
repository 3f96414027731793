#pragma once
// The ground the survey flies over: a picture of fields, roads, buildings,
// trees and a pond, painted from a seed in metres east and north of the
// survey's centre. Every photo is cut from this one picture, so neighbouring
// photos show the same ground where they overlap.

#include <QImage>

#include <cstdint>

namespace samplesurvey {

struct GroundArea {
    double west = 0, south = 0, east = 0, north = 0;  // metres
};

class Landscape {
public:
    // A picture of `area` with square pixels of `metresPerPixel`.
    Landscape(const GroundArea& area, double metresPerPixel, std::uint64_t seed);

    // The ground's colour at a point, interpolated between pixels; the
    // colour of bare soil outside the area.
    QRgb colourAt(double east, double north) const;

    const QImage& picture() const { return picture_; }

private:
    GroundArea area_;
    double metresPerPixel_;
    QImage picture_;
};

}  // namespace samplesurvey
