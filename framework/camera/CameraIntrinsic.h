#pragma once

#include "framework/camera/CameraImpl.h"

namespace Tarnel {

// What the pinhole, ATAN and OpenCV models share: focal lengths and a
// principal point in pixels, and the same validity rule.
class CameraIntrinsic : public CameraImpl {
public:
    CameraIntrinsic(int width_, int height_, double fx_, double fy_, double cx_, double cy_)
        : CameraImpl(width_, height_), fx(fx_), fy(fy_), cx(cx_), cy(cy_)
    {
    }

    // A positive size and non-zero focal lengths; a NaN focal length passes,
    // as it compares unequal to zero.
    bool isValid() const override;

    double fx;
    double fy;
    double cx;
    double cy;

protected:
    // Resizes the model for images scaled by the factor; the kinds then
    // bring their derived values up to date.
    void scaleIntrinsics(double scale);
    // width, height, fx, fy, cx, cy: the head of every kind's list.
    std::vector<double> intrinsicParameters() const;
};

}  // namespace Tarnel
