#pragma once
// Tags the survey's photos as a DJI drone does: GPS position and altitude,
// camera make, model, focal length and picture size and the capture time in
// EXIF; gimbal attitude, flight heading and height above the take-off point
// as attributes of the XMP packet's description. exiftool writes them all in
// one run.

#include "tools/samplesurvey/FlightPlan.h"
#include "tools/samplesurvey/LocalGeodesy.h"
#include "tools/samplesurvey/SurveyCamera.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace samplesurvey {

struct TaggedPhoto {
    QString path;
    Shot shot;
};

struct TagSettings {
    SurveyCamera camera;
    LocalGeodesy origin{0, 0};
    double groundAltitude = 0;  // metres above sea level of the take-off ground
    QDateTime firstPhoto;       // the camera's clock, which has no time zone
};

// False, with the reason in `error`, when exiftool is missing or fails.
bool tagPhotos(const std::vector<TaggedPhoto>& photos, const TagSettings& settings, QString& error);

}  // namespace samplesurvey
