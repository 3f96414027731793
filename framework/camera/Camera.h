#pragma once

#include "framework/camera/CameraImpl.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarnel {

// A camera value: copies share one model, so every frame of a camera sees a
// calibration that is set once. Built from the parameter list that project
// files, calibration files and the stream carry; the list's length picks
// the model:
//   2  ideal    width, height
//   6  pinhole  width, height, fx, fy, cx, cy
//   7  ATAN     width, height, fx, fy, cx, cy, d
//   11 OpenCV   width, height, fx, fy, cx, cy, k1, k2, p1, p2, k3
// Any other length (and the default) gives the "no camera" base model.
class Camera {
public:
    Camera();
    explicit Camera(const std::vector<double>& parameters);

    std::string type() const { return impl_->type(); }
    bool isValid() const { return impl_->isValid(); }
    Point2d project(const Point3d& point) const { return impl_->project(point); }
    Point3d unproject(const Point2d& pixel) const { return impl_->unproject(pixel); }
    std::vector<double> parameters() const { return impl_->parameters(); }
    // Changes the shared model: only for an owner that holds the camera alone.
    bool applyScale(double scale) { return impl_->applyScale(scale); }
    std::string info() const { return impl_->info(); }

    int width() const { return impl_->width; }
    int height() const { return impl_->height; }
    // Never null.
    const std::shared_ptr<CameraImpl>& impl() const { return impl_; }

private:
    std::shared_ptr<CameraImpl> impl_;
};

}  // namespace Tarnel
