/*
 * Turns the text of a world file into the pixel size and outer corner of an image in metres,
 * refusing turned images, and tests whether such an image fits on the map. The result of fromText
 * is filled when it returns Usable and left as it was otherwise. The projection is judged apart
 * from this, by looking for known names in the coordinate system text.
 */
#include "sdk/OrthoWorldFile.h"

#include "sdk/TileGrid.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace orvanesdk {
namespace {

bool parseNumber(const char*& p, const char* end, double& value)
{
    while (p < end && std::strchr(" \t\r\n", *p))
        ++p;
    // from_chars skips no blanks itself, hence the loop above, and reads a decimal point whatever
    // the locale.
    const auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return false;
    p = result.ptr;
    return true;
}

}  // namespace

OrthoWorld::Reading OrthoWorld::fromText(const std::string& text, OrthoWorld& out)
{
    std::array<double, 6> v{};
    const char* p = text.data();
    const char* end = p + text.size();
    for (double& value : v)
        if (!parseNumber(p, end, value))
            return NotNumbers;
    if (!(v[0] > 0) || !(v[3] < 0) || v[1] != 0 || v[2] != 0)
        return NotNorthUp;
    out.pixelWidth = v[0];
    out.pixelHeight = -v[3];
    // The file gives the centre of the first pixel, so the corner lies half a pixel out: a width
    // of 2 with the centre at 101 gives a left edge of 100.
    out.left = v[4] - v[0] / 2;
    out.top = v[5] + out.pixelHeight / 2;
    return Usable;
}

bool OrthoWorld::withinMap(double width, double height) const
{
    // A pixel's part past the edge is what rounding leaves.
    const double half = TileGrid::kHalfWorldMetres;
    return left >= -half - pixelWidth && left + width * pixelWidth <= half + pixelWidth &&
           top <= half + pixelHeight && top - height * pixelHeight >= -half - pixelHeight;
}

bool namesWebMercator(const std::string& prjText)
{
    std::string text(prjText);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The names EPSG, ESRI and older GIS tools give it.
    for (const char* name : {"pseudo-mercator", "pseudo_mercator", "popular visualisation", "mercator_auxiliary_sphere",
                             "\"epsg\",\"3857\"", "\"epsg\",3857", "\"epsg\",\"900913\"", "google maps global mercator"})
        if (text.find(name) != std::string::npos)
            return true;
    return false;
}

}  // namespace orvanesdk
