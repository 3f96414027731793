#pragma once

#include "framework/camera/CameraIntrinsic.h"

namespace Tarnel {

// The field-of-view ("ATAN") model: one parameter d, the field of view the
// distortion is fitted to. Its intrinsics may be given relative to the image
// size (both focal lengths below 1); refresh turns them into pixels.
class CameraATAN : public CameraIntrinsic {
public:
    CameraATAN(int width_, int height_, double fx_, double fy_, double cx_, double cy_, double d_);

    std::string type() const override;
    Point2d project(const Point3d& point) const override;
    Point3d unproject(const Point2d& pixel) const override;
    std::vector<double> parameters() const override;
    // d is an angle and keeps its value.
    bool applyScale(double scale) override;
    // Converts relative intrinsics and derives the inverses and the
    // distortion terms. 0 on success; -1 for an invalid camera (reported on
    // standard output) or a zero fx, -2 for a zero fy.
    virtual int refresh();

    double d;
    double fxInv = 0;
    double fyInv = 0;
    double tan2w = 0;     // 2 tan(d / 2)
    double dInv = 0;      // 1 / d
    double tan2wInv = 0;  // 1 / (2 tan(d / 2))
    bool useDistortion = false;
};

}  // namespace Tarnel
