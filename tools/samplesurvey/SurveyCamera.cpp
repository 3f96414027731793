/*
 * Derives the camera's film-equivalent focal length, its name and its calibration text from the
 * picture size and fixed lens constants.
 */
#include "tools/samplesurvey/SurveyCamera.h"

#include <cmath>
#include <sstream>

namespace samplesurvey {

// With fx at 0.8 of the width, the width cancels out: 36 * 0.8 = 28.8, rounded to 29.
int SurveyCamera::focalIn35mm() const { return int(std::lround(36.0 * fx() / width)); }

std::string SurveyCamera::name() const
{
    std::ostringstream text;
    text << kModel << '_' << kFocalMillimetres << '_' << width << 'x' << height;
    return text.str();
}

std::vector<double> SurveyCamera::parameters() const { return {double(width), double(height), fx(), fy(), cx(), cy()}; }

std::string SurveyCamera::calibrationText(const std::string& camera) const
{
    std::ostringstream text;
    text.precision(12);
    text << camera << ".Paraments = [";
    const std::vector<double> values = parameters();
    for (std::size_t i = 0; i < values.size(); ++i)
        text << (i ? " " : "") << values[i];
    text << "]\n";
    return text.str();
}

}  // namespace samplesurvey
