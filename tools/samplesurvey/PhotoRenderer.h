#pragma once
// A photo of the landscape as the survey camera takes it from one shot's
// position and attitude, over flat ground at the take-off height.

#include "tools/samplesurvey/FlightPlan.h"
#include "tools/samplesurvey/SurveyCamera.h"

#include <QImage>

namespace samplesurvey {

class Landscape;

// The gimbal's angles are a DJI gimbal's: yaw clockwise from north, then
// pitch up from the horizon (-90 looks straight down), then roll about the
// line of sight turning the picture's right side down. So pitch -90, yaw 0
// and roll 0 has the picture's top to the north.
QImage renderPhoto(const Landscape& landscape, const SurveyCamera& camera, const Shot& shot);

}  // namespace samplesurvey
