#pragma once
// The few pixels around a pick, so that the selection pass draws only what
// can land there: a dense cloud drawn one named point at a time would take
// seconds, and a point outside the region can never be hit.

#include "framework/geometry/Point.h"

class PickRegion {
public:
    // `modelViewProjection` in OpenGL's column order; the viewport is
    // width x height pixels, y downwards from the top like the pick's
    // centre; the region reaches `halfWidth`, `halfHeight` pixels from it.
    PickRegion(const double modelViewProjection[16], int width, int height, int centreX, int centreY, int halfWidth,
               int halfHeight);

    // False only for a point that projects in front of the camera and
    // clearly outside the region (8 pixels or more beyond it).
    bool mayHit(const Point3d& p) const;

private:
    double m_[16];
    double width_;
    double height_;
    double left_, right_, top_, bottom_;
};
