#pragma once
// The survey's project file, made as the new-project wizard makes it: an
// image project whose dataset holds the photos, every frame with the
// calibrated camera, saved by the project itself.

#include <QString>
#include <QStringList>

#include <vector>

namespace samplesurvey {

// Writes `projectFile` (".orv"; its folder and base name become the
// project's folder and name) for the photos, all taken with the camera of
// `cameraParameters`. False, with the reason in `error`, when it fails.
bool writeSurveyProject(const QString& projectFile, const QStringList& photos,
                        const std::vector<double>& cameraParameters, QString& error);

}  // namespace samplesurvey
