/*
 * Keeps the size and intrinsics that several models build on, and scales them together.
 */
#include "framework/camera/CameraIntrinsic.h"

namespace Tarnel {

bool CameraIntrinsic::isValid() const { return width > 0 && height > 0 && fx != 0 && fy != 0; }

void CameraIntrinsic::scaleIntrinsics(double scale)
{
    // The size loses its fraction while the intrinsics keep theirs: 641 scaled by 0.5 is 320.
    width = truncateToInt(width * scale);
    height = truncateToInt(height * scale);
    fx *= scale;
    fy *= scale;
    cx *= scale;
    cy *= scale;
}

std::vector<double> CameraIntrinsic::intrinsicParameters() const
{
    return {double(width), double(height), fx, fy, cx, cy};
}

}  // namespace Tarnel
