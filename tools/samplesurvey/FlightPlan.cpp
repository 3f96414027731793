/*
 * Lays out a block of parallel flight lines centred on the origin and flown back and forth.
 * Footprint and overlap set the spacing, the photo count sets the grid, and each shot then gets
 * small random offsets.
 */
#include "tools/samplesurvey/FlightPlan.h"

#include "tools/samplesurvey/SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace samplesurvey {

// Similar triangles: at 100 m, 3000 pixels with a focal length of 3200 cover 93.75 m. The
// picture's width lies across the track.
Footprint footprintOf(const SurveyCamera& camera, double height)
{
    return {height * camera.height / camera.fy(), height * camera.width / camera.fx()};
}

FlightPlan planFlight(const FlightSettings& settings, const SurveyCamera& camera, SeededRandom& random)
{
    const Footprint footprint = footprintOf(camera, settings.height);
    FlightPlan plan;
    plan.photoSpacing = (1 - settings.overlap) * footprint.along;
    plan.lineSpacing = (1 - settings.sidelap) * footprint.across;
    // As many lines as make the block about as wide as it is long.
    plan.lines = std::max(1, int(std::lround(std::sqrt(settings.count * plan.photoSpacing / plan.lineSpacing))));
    plan.lines = std::min(plan.lines, settings.count);
    // Rounded up: 10 photos on 3 lines give 4, 4 and 2. The count must be at least 1, as it caps
    // the divisor.
    const int perLine = (settings.count + plan.lines - 1) / plan.lines;

    const double firstEast = -(perLine - 1) * plan.photoSpacing / 2;
    const double firstNorth = -(plan.lines - 1) * plan.lineSpacing / 2;
    const double drift = settings.wobble * 0.3;  // metres
    double distance = 0;
    double lastEast = 0, lastNorth = 0;
    for (int i = 0; i < settings.count; ++i) {
        const int line = i / perLine, step = i % perLine;
        const bool eastward = line % 2 == 0;
        Shot shot;
        // Odd lines run backwards, so each starts beside the end of the line before.
        const double east = firstEast + (eastward ? step : perLine - 1 - step) * plan.photoSpacing;
        const double north = firstNorth + line * plan.lineSpacing;
        // Measured between planned positions, so drift does not disturb the timing.
        if (i > 0)
            distance += std::hypot(east - lastEast, north - lastNorth);
        lastEast = east;
        lastNorth = north;
        shot.seconds = distance / settings.speed;
        // The draws share one generator; reordering them changes the plan.
        shot.east = east + random.uniform(-drift, drift);
        shot.north = north + random.uniform(-drift, drift);
        shot.height = settings.height + random.uniform(-drift, drift);
        shot.pitch = -90 + random.uniform(0, settings.wobble);
        shot.yaw = (eastward ? 90 : -90) + random.uniform(-settings.wobble, settings.wobble);
        shot.roll = random.uniform(-settings.wobble, settings.wobble);
        plan.shots.push_back(shot);
    }
    return plan;
}

}  // namespace samplesurvey
