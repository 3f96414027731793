/*
 * Projects points and casts rays with a lens distortion that depends on the distance r from the
 * optical axis. Both directions use terms that refresh derives from the intrinsics and d, so
 * refresh must run after any change to them, as the constructor and applyScale do.
 */
#include "framework/camera/CameraATAN.h"

#include <cmath>

namespace Tarnel {

CameraATAN::CameraATAN(int width_, int height_, double fx_, double fy_, double cx_, double cy_, double d_)
    : CameraIntrinsic(width_, height_, fx_, fy_, cx_, cy_), d(d_)
{
    refresh();
}

std::string CameraATAN::type() const { return "ATAN"; }

Point2d CameraATAN::project(const Point3d& p) const
{
    // Points on or behind the camera plane have no image; (-1, -1) marks that.
    if (p.z <= 0)
        return {-1, -1};
    double x = p.x;
    double y = p.y;
    if (p.z != 1) {
        x /= p.z;
        y /= p.z;
    }
    if (!useDistortion)
        return {fx * x + cx, fy * y + cy};
    const double r = std::sqrt(x * x + y * y);
    // Near the axis the factor tends to 1; dividing by a tiny r would only
    // add rounding noise.
    const double factor = r < 0.001 ? 1 : std::atan(r * tan2w) * dInv / r;
    return {fx * factor * x + cx, fy * factor * y + cy};
}

Point3d CameraATAN::unproject(const Point2d& pixel) const
{
    double x = (pixel.x - cx) * fxInv;
    double y = (pixel.y - cy) * fyInv;
    if (useDistortion) {
        // Inverse of the factor in project. With d = 1, project takes r = 1 to atan(1.093) = 0.83,
        // and here tan(0.83) / 1.093 brings it back to 1. Up to r = 0.01 no correction is made.
        const double r = std::sqrt(x * x + y * y);
        if (d != 0 && r > 0.01) {
            const double factor = std::tan(d * r) * tan2wInv / r;
            x *= factor;
            y *= factor;
        }
    }
    return {x, y, 1};
}

std::vector<double> CameraATAN::parameters() const
{
    std::vector<double> values = intrinsicParameters();
    values.push_back(d);
    return values;
}

bool CameraATAN::applyScale(double scale)
{
    scaleIntrinsics(scale);
    refresh();
    return true;
}

int CameraATAN::refresh()
{
    if (!isValid()) {
        reportInvalid();
        return -1;
    }
    // Calibration tools write intrinsics as fractions of the image size;
    // both focal lengths below 1 mark such a list.
    if (fx < 1 && fy < 1) {
        // With a width of 640, an fx of 0.5 becomes 320. This must come before the inverses, which
        // are meant for pixels.
        fx *= width;
        fy *= height;
        cx *= width;
        cy *= height;
    }
    if (fx == 0)
        return -1;
    fxInv = 1 / fx;
    if (fy == 0)
        return -2;
    fyInv = 1 / fy;
    // A zero d would divide by zero below, so it switches to the plain pinhole formulas.
    if (d != 0) {
        tan2w = 2 * std::tan(d / 2);
        dInv = 1 / d;
        tan2wInv = 1 / tan2w;
        useDistortion = true;
    } else {
        tan2w = 0;
        dInv = 0;
        useDistortion = false;
    }
    return 0;
}

}  // namespace Tarnel
