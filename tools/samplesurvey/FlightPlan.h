#pragma once
// A lawnmower flight over a rectangle centred on the survey's origin: lines
// flown east and west in turn, stepped north, with photos spaced along the
// lines for the forward overlap and the lines spaced for the side overlap.
// The picture's top points where the drone flies.

#include "tools/samplesurvey/SurveyCamera.h"

#include <vector>

namespace samplesurvey {

class SeededRandom;

// Where one photo was taken and how the camera looked.
struct Shot {
    double east = 0, north = 0;  // metres from the survey's centre
    double height = 0;           // metres above the take-off ground
    double pitch = -90, yaw = 0, roll = 0;  // degrees, as a DJI gimbal gives them
    double seconds = 0;          // since the first photo
};

struct FlightSettings {
    int count = 30;
    double height = 80;
    double overlap = 0.75;  // forward: share of a picture seen again by the next
    double sidelap = 0.6;   // between neighbouring lines
    double speed = 8;       // metres per second
    double wobble = 1;      // largest deviation of the gimbal, degrees
};

struct Footprint {
    double along = 0;   // metres on the ground covered up the picture
    double across = 0;  // and across it
};

// The ground one nadir picture covers from the given height.
Footprint footprintOf(const SurveyCamera& camera, double height);

struct FlightPlan {
    std::vector<Shot> shots;
    double photoSpacing = 0;
    double lineSpacing = 0;
    int lines = 0;
};

// The gimbal's wobble and the drone's drift come from `random`.
FlightPlan planFlight(const FlightSettings& settings, const SurveyCamera& camera, SeededRandom& random);

}  // namespace samplesurvey
