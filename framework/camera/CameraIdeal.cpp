/*
 * Treats pixels as points on the plane z = 1: (2, 4, 2) projects to (1, 2), which unprojects to
 * (1, 2, 1), the same ray.
 */
#include "framework/camera/CameraIdeal.h"

namespace Tarnel {

std::string CameraIdeal::type() const { return "Ideal"; }

bool CameraIdeal::isValid() const { return true; }

Point2d CameraIdeal::project(const Point3d& p) const { return {p.x / p.z, p.y / p.z}; }

Point3d CameraIdeal::unproject(const Point2d& pixel) const { return {pixel.x, pixel.y, 1}; }

std::vector<double> CameraIdeal::parameters() const { return {double(width), double(height)}; }

}  // namespace Tarnel
