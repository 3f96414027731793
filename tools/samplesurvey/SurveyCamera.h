#pragma once
// The survey's camera: a pinhole camera without distortion, named the way
// the image reader names a camera from its tags.

#include <string>
#include <vector>

namespace samplesurvey {

struct SurveyCamera {
    static constexpr const char* kMake = "DJI";
    static constexpr const char* kModel = "OrvSim";
    // The lens, as written into the photos' tags.
    static constexpr double kFocalMillimetres = 4.5;
    // Focal length in pixels as a share of the picture's width: a field of
    // view of about 64 degrees across, as survey drones have.
    static constexpr double kFocalPerWidth = 0.8;

    int width = 1024;
    int height = 768;

    double fx() const { return kFocalPerWidth * width; }
    double fy() const { return fx(); }
    double cx() const { return width / 2.0; }
    double cy() const { return height / 2.0; }
    // The focal length a 36 mm wide film frame would need for this view.
    int focalIn35mm() const;

    // Model, focal length in millimetres, width "x" height.
    std::string name() const;
    // Width, height, fx, fy, cx, cy: a pinhole camera.
    std::vector<double> parameters() const;
    // "<camera>.Paraments = [w h fx fy cx cy]", the calibration file's text.
    std::string calibrationText(const std::string& camera) const;
};

}  // namespace samplesurvey
