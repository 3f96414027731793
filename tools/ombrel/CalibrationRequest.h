#pragma once
// What the stand-in calibration program was asked to do. The calibration
// page asks with "Folder2SaveHint=<folder>", "FileName2Save=<camera>.cam"
// and the photos' picture size, "ImageWidth=<w>" and "ImageHeight=<h>";
// tests add "--record=<file>" (append the arguments as one line) and
// "--exit=<code>" (end with that code, writing no calibration).

#include <optional>
#include <string>
#include <vector>

struct CalibrationRequest {
    std::string folder;
    std::string fileName;
    // 0 when not given: a camera is calibrated for one picture size only.
    int width = 0;
    int height = 0;
    std::string recordFile;
    std::optional<int> exitCode;
    std::vector<std::string> passedOn;  // every argument that is not ours

    static CalibrationRequest parse(const std::vector<std::string>& arguments);
};

// "<camera>.Paraments = [w h fx fy cx cy]": a pinhole camera with a focal
// length of 0.8 image widths, principal point at the centre.
std::string calibrationText(const std::string& camera, int width, int height);
