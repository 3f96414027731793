#pragma once

#include "framework/camera/CameraIntrinsic.h"

namespace Tarnel {

// The radial-tangential ("OpenCV") model with three radial terms k1, k2, k3
// and two tangential terms p1, p2.
class CameraOpenCV : public CameraIntrinsic {
public:
    CameraOpenCV(int width_, int height_, double fx_, double fy_, double cx_, double cy_,
                 double k1_, double k2_, double p1_, double p2_, double k3_);

    std::string type() const override;
    Point2d project(const Point3d& point) const override;
    // Undistorts by exactly five fixed-point passes, enough for the mild
    // distortion of survey cameras.
    Point3d unproject(const Point2d& pixel) const override;
    std::vector<double> parameters() const override;
    bool applyScale(double scale) override;
    // Derives the inverses of a valid camera (0); reports an invalid one on
    // standard output and leaves them as they are (-1).
    int refresh();

    double fxInv = 0;
    double fyInv = 0;
    double k1;
    double k2;
    double p1;
    double p2;
    double k3;
};

}  // namespace Tarnel
