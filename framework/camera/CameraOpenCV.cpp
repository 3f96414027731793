/*
 * Projects points with radial (k1, k2, k3) and tangential (p1, p2) distortion, and undoes it step
 * by step for the way back. unproject needs the inverses from refresh, which therefore follows
 * each change of the intrinsics.
 */
#include "framework/camera/CameraOpenCV.h"

namespace Tarnel {

CameraOpenCV::CameraOpenCV(int width_, int height_, double fx_, double fy_, double cx_, double cy_,
                           double k1_, double k2_, double p1_, double p2_, double k3_)
    : CameraIntrinsic(width_, height_, fx_, fy_, cx_, cy_), k1(k1_), k2(k2_), p1(p1_), p2(p2_), k3(k3_)
{
    refresh();
}

std::string CameraOpenCV::type() const { return "OpenCV"; }

Point2d CameraOpenCV::project(const Point3d& p) const
{
    if (p.z <= 0)
        return {-1, -1};
    double x = p.x;
    double y = p.y;
    if (p.z != 1) {
        x /= p.z;
        y /= p.z;
    }
    const double r2 = x * x + y * y;
    // With k1 = 0.1, the others 0 and the point (1, 0, 1), r2 is 1 and radial 1.1, so u is 1.1 *
    // fx + cx.
    const double radial = 1 + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
    const double u = fx * (x * radial + 2 * p1 * x * y + p2 * (r2 + 2 * x * x)) + cx;
    const double v = fy * (y * radial + 2 * p2 * x * y + p1 * (r2 + 2 * y * y)) + cy;
    return {u, v};
}

Point3d CameraOpenCV::unproject(const Point2d& pixel) const
{
    const double x0 = (pixel.x - cx) * fxInv;
    const double y0 = (pixel.y - cy) * fyInv;
    double x = x0;
    double y = y0;
    // The distortion has no simple inverse, so each pass computes it at the current guess and
    // removes it from the distorted start. With k1 = 0.1 alone, 1.1 goes to 0.981, 1.003 and
    // 0.999, closing in on 1. The count is fixed, so the result is an approximation.
    for (int pass = 0; pass < 5; ++pass) {
        const double r2 = x * x + y * y;
        const double icd = 1 / (1 + ((k3 * r2 + k2) * r2 + k1) * r2);
        const double dx = 2 * p1 * x * y + p2 * (r2 + 2 * x * x);
        const double dy = p1 * (r2 + 2 * y * y) + 2 * p2 * x * y;
        x = (x0 - dx) * icd;
        y = (y0 - dy) * icd;
    }
    return {x, y, 1};
}

std::vector<double> CameraOpenCV::parameters() const
{
    std::vector<double> values = intrinsicParameters();
    // The order must match the constructor's, so that the list builds the same camera again.
    values.insert(values.end(), {k1, k2, p1, p2, k3});
    return values;
}

bool CameraOpenCV::applyScale(double scale)
{
    scaleIntrinsics(scale);
    refresh();
    return true;
}

int CameraOpenCV::refresh()
{
    if (!isValid()) {
        reportInvalid();
        return -1;
    }
    fxInv = 1 / fx;
    fyInv = 1 / fy;
    return 0;
}

}  // namespace Tarnel
