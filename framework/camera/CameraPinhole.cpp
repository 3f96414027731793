/*
 * Maps camera-space points to pixels and back using the focal lengths and the principal point. The
 * constructor and applyScale both end by caching 1/fx and 1/fy, which unproject multiplies by.
 */
#include "framework/camera/CameraPinhole.h"

namespace Tarnel {

CameraPinhole::CameraPinhole(int width_, int height_, double fx_, double fy_, double cx_, double cy_)
    : CameraIntrinsic(width_, height_, fx_, fy_, cx_, cy_)
{
    refreshInverses();
}

std::string CameraPinhole::type() const { return "PinHole"; }

Point2d CameraPinhole::project(const Point3d& p) const
{
    // Points already on the unit plane skip the division.
    if (p.z == 1)
        return {fx * p.x + cx, fy * p.y + cy};
    // Negated so that a NaN depth, for which every comparison is false, is caught here too.
    if (!(p.z > 0))
        return {-1, -1};
    return {fx * p.x / p.z + cx, fy * p.y / p.z + cy};
}

Point3d CameraPinhole::unproject(const Point2d& pixel) const
{
    return {(pixel.x - cx) * fxInv, (pixel.y - cy) * fyInv, 1};
}

std::vector<double> CameraPinhole::parameters() const { return intrinsicParameters(); }

bool CameraPinhole::applyScale(double scale)
{
    scaleIntrinsics(scale);
    refreshInverses();
    return true;
}

void CameraPinhole::refreshInverses()
{
    if (!isValid())
        return;
    fxInv = 1 / fx;
    fyInv = 1 / fy;
}

}  // namespace Tarnel
