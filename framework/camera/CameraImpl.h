#pragma once

#include "framework/geometry/Point.h"

#include <string>
#include <vector>

namespace Tarnel {

// The camera model base. On its own it is the "no camera" kind that frames
// carry until a dataset gives them a real one: never valid, and its answers
// ((-1, -1) pixels, zero rays) are recognisable as "no result".
//
// A model is shared by every frame that holds its camera and is only read
// once shared; applyScale (and ATAN's refresh) change it in place and are for
// an owner that holds the camera alone.
class CameraImpl {
public:
    CameraImpl() = default;
    CameraImpl(int width_, int height_) : width(width_), height(height_) {}
    virtual ~CameraImpl();

    virtual std::string type() const;
    virtual bool isValid() const;
    virtual Point2d project(const Point3d& point) const;
    // The viewing ray through a pixel, scaled so that z = 1.
    virtual Point3d unproject(const Point2d& pixel) const;
    // The list the camera was built from, in the same order; after
    // applyScale (or the conversion of relative intrinsics) the current values.
    virtual std::vector<double> parameters() const;
    // Adapts the model to images resized by the factor; false when the model
    // has nothing to scale.
    virtual bool applyScale(double scale);
    // "<type>:[p0,p1,...]" with six significant digits per number.
    virtual std::string info() const;

    int width = -1;
    int height = -1;

protected:
    // The "Camera not valid!Info:" line on standard output.
    void reportInvalid() const;
};

// Width and height come in as doubles; they are truncated toward zero, with
// NaN as 0 and values beyond the int range saturated, so that no parameter
// list read from a file or the network can make the conversion undefined.
int truncateToInt(double value);

}  // namespace Tarnel
