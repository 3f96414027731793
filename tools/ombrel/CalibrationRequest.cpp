/*
 * Sorts command-line arguments by their key prefix into a request, and formats the one-line camera
 * text. When a key is repeated, the last value wins.
 */
#include "tools/ombrel/CalibrationRequest.h"

#include <cstdlib>
#include <sstream>

namespace {

// `value` changes only on a match: "ImageWidth=4000" with the key "ImageWidth=" gives "4000".
bool takeValue(const std::string& argument, const std::string& key, std::string& value)
{
    if (argument.compare(0, key.size(), key) != 0)
        return false;
    value = argument.substr(key.size());
    return true;
}

}  // namespace

CalibrationRequest CalibrationRequest::parse(const std::vector<std::string>& arguments)
{
    CalibrationRequest request;
    std::string value;
    for (const std::string& argument : arguments) {
        if (takeValue(argument, "--record=", value)) {
            request.recordFile = value;
            continue;
        }
        if (takeValue(argument, "--exit=", value)) {
            request.exitCode = std::atoi(value.c_str());
            continue;
        }
        // Stored before the keys are tested, so the calibration arguments are both recorded and
        // interpreted. The two test switches never get here.
        request.passedOn.push_back(argument);
        if (takeValue(argument, "Folder2SaveHint=", value))
            request.folder = value;
        else if (takeValue(argument, "FileName2Save=", value))
            request.fileName = value;
        else if (takeValue(argument, "ImageWidth=", value))
            request.width = std::atoi(value.c_str());
        else if (takeValue(argument, "ImageHeight=", value))
            request.height = std::atoi(value.c_str());
    }
    return request;
}

// Both focal lengths come from the width, which keeps pixels square: 4000x3000 gives "[4000 3000
// 3200 3200 2000 1500]".
std::string calibrationText(const std::string& camera, int width, int height)
{
    std::ostringstream text;
    text << camera << ".Paraments = [" << width << ' ' << height << ' ' << 0.8 * width << ' ' << 0.8 * width << ' '
         << 0.5 * width << ' ' << 0.5 * height << "]\n";
    return text.str();
}
