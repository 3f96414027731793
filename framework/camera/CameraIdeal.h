#pragma once

#include "framework/camera/CameraImpl.h"

namespace Tarnel {

// A camera known only by its image size: points project by plain perspective
// division and pixels are taken as normalised coordinates. Always valid.
class CameraIdeal : public CameraImpl {
public:
    CameraIdeal(int width_, int height_) : CameraImpl(width_, height_) {}

    std::string type() const override;
    bool isValid() const override;
    Point2d project(const Point3d& point) const override;
    Point3d unproject(const Point2d& pixel) const override;
    std::vector<double> parameters() const override;
};

}  // namespace Tarnel
