#pragma once
// A photo frame of a benchmark survey: lines of perLine frames 40 m apart,
// flown north and south in turn, 150 m between lines, seen straight down by
// a 640 x 480 camera from 500 m, every frame showing the same picture file.

#include "project/frame/OrvaneFrame.h"

#include <memory>
#include <string>

namespace bench {

inline std::shared_ptr<OrvaneFrame> surveyFrame(int index, int perLine, const std::string& picture)
{
    const int line = index / perLine, along = index % perLine;
    const double north = (line % 2 ? perLine - 1 - along : along) * 40.0;
    auto frame = std::make_shared<OrvaneFrame>(index, 100.0 + index);
    frame->_gpsAttitude = {108.9 + line * 150.0 / 92000, 34.2 + north / 111000, 500, 5, 5, 10, 120, 10,
                           -90, line % 2 ? 180.0 : 0.0, 0, 1, 10, 1};
    frame->_camera = Tarnel::Camera({640, 480, 500, 500, 320, 240});
    frame->_imagePath = picture;
    return frame;
}

}  // namespace bench
