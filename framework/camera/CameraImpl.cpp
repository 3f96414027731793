/*
 * Supplies the answers of a camera without a model, and the text form and number conversion the
 * real models share. info is built from the virtual type and parameters, so a new model gets its
 * text by overriding those two.
 */
#include "framework/camera/CameraImpl.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>

namespace Tarnel {

CameraImpl::~CameraImpl() = default;

std::string CameraImpl::type() const { return "NoCamera"; }

bool CameraImpl::isValid() const { return false; }

Point2d CameraImpl::project(const Point3d&) const { return {-1, -1}; }

Point3d CameraImpl::unproject(const Point2d&) const { return {0, 0, 0}; }

std::vector<double> CameraImpl::parameters() const { return {}; }

bool CameraImpl::applyScale(double) { return false; }

std::string CameraImpl::info() const
{
    // Project files and the frame panel show this text, so it must not
    // change with the user's locale.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << type() << ":[";
    // An ideal camera of 640 by 480 gives "Ideal:[640,480]"; the base, with no parameters, gives
    // "NoCamera:[]".
    const std::vector<double> values = parameters();
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? "," : "") << values[i];
    out << "]";
    return out.str();
}

void CameraImpl::reportInvalid() const
{
    std::cout << "Camera not valid!Info:" << info() << std::endl;
}

int truncateToInt(double value)
{
    // NaN compares false with both limits and would reach the cast, so it is sorted out first. 3.9
    // gives 3, -3.9 gives -3 and 1e12 the largest int.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace Tarnel
