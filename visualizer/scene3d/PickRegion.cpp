#include "visualizer/scene3d/PickRegion.h"

#include <algorithm>

namespace {

// Rounding, and the single precision GL draws earth-centred coordinates
// with, may move a point by a few pixels from where this projection puts it.
constexpr double kMargin = 8;

}  // namespace

PickRegion::PickRegion(const double modelViewProjection[16], int width, int height, int centreX, int centreY,
                       int halfWidth, int halfHeight)
    : width_(width), height_(height), left_(centreX - halfWidth - kMargin), right_(centreX + halfWidth + kMargin),
      top_(centreY - halfHeight - kMargin), bottom_(centreY + halfHeight + kMargin)
{
    std::copy(modelViewProjection, modelViewProjection + 16, m_);
}

bool PickRegion::mayHit(const Point3d& p) const
{
    const double w = m_[3] * p.x + m_[7] * p.y + m_[11] * p.z + m_[15];
    // Behind the camera the division below means nothing; let GL decide.
    if (!(w > 0))
        return true;
    const double x = (m_[0] * p.x + m_[4] * p.y + m_[8] * p.z + m_[12]) / w;
    const double y = (m_[1] * p.x + m_[5] * p.y + m_[9] * p.z + m_[13]) / w;
    const double pixelX = (x + 1) * 0.5 * width_;
    const double pixelY = (1 - y) * 0.5 * height_;
    return pixelX >= left_ && pixelX <= right_ && pixelY >= top_ && pixelY <= bottom_;
}
