// Ombrel, the stand-in calibration program: writes "<camera>.cam" with a
// valid pinhole parameter list into the folder it is given. See
// CalibrationRequest.h for its arguments.

#include "tools/ombrel/CalibrationRequest.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const CalibrationRequest request = CalibrationRequest::parse(std::vector<std::string>(argv + 1, argv + argc));

    if (!request.recordFile.empty()) {
        std::ofstream record(request.recordFile, std::ios::app);
        for (size_t i = 0; i < request.passedOn.size(); ++i)
            record << (i ? "\t" : "") << request.passedOn[i];
        record << '\n';
        if (!record)
            return 3;
    }
    if (request.exitCode)
        return *request.exitCode;

    if (request.fileName.empty()) {
        std::fprintf(stderr, "Ombrel: nothing to calibrate (no FileName2Save=)\n");
        return 0;
    }
    if (request.width <= 0 || request.height <= 0) {
        std::fprintf(stderr, "Ombrel: no picture size to calibrate for (ImageWidth=, ImageHeight=)\n");
        return 1;
    }
    // The name comes from a camera's tags: it must not lead out of the folder.
    if (request.fileName.find('/') != std::string::npos) {
        std::fprintf(stderr, "Ombrel: refusing a file name with a folder: %s\n", request.fileName.c_str());
        return 1;
    }
    const std::string cam = ".cam";
    std::string camera = request.fileName;
    if (camera.size() > cam.size() && camera.compare(camera.size() - cam.size(), cam.size(), cam) == 0)
        camera.resize(camera.size() - cam.size());
    const std::string path = (request.folder.empty() ? std::string(".") : request.folder) + "/" + request.fileName;
    std::ofstream file(path, std::ios::trunc);
    file << calibrationText(camera, request.width, request.height);
    file.close();
    if (!file) {
        std::fprintf(stderr, "Ombrel: can not write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
