#pragma once
// The generator's command line.

#include "tools/samplesurvey/FlightPlan.h"
#include "tools/samplesurvey/SurveyCamera.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace samplesurvey {

struct SurveyOptions {
    QString outFolder;
    QString calibFolder;  // where the calibration files go; the photos' folder when empty
    QString projectFile;  // empty: no project
    FlightSettings flight;
    SurveyCamera camera;
    std::uint64_t seed = 1;
    double latitude = 47.3769, longitude = 8.5417;  // the survey's centre
    double groundAltitude = 400;                    // take-off ground, metres above sea level
    int quality = 90;
};

// Fills `options` from the arguments (the program name first). On --help it
// prints the help and exits; on a bad value it returns false with the
// message in `error`.
bool parseSurveyOptions(const QStringList& arguments, SurveyOptions& options, QString& error);

}  // namespace samplesurvey
