#pragma once

#include "framework/camera/CameraIntrinsic.h"

namespace Tarnel {

// The distortion-free pinhole model.
class CameraPinhole : public CameraIntrinsic {
public:
    // The inverses are set only for a valid camera; an invalid one keeps
    // them 0, so it unprojects every pixel to (0, 0, 1).
    CameraPinhole(int width_, int height_, double fx_, double fy_, double cx_, double cy_);

    std::string type() const override;
    // Points at or behind the camera (and NaN depths) give (-1, -1).
    Point2d project(const Point3d& point) const override;
    Point3d unproject(const Point2d& pixel) const override;
    std::vector<double> parameters() const override;
    bool applyScale(double scale) override;

    double fxInv = 0;
    double fyInv = 0;

private:
    void refreshInverses();
};

}  // namespace Tarnel
