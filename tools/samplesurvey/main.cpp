// orvane-samplesurvey: a drone survey without a drone. It paints a landscape
// from a seed, flies a lawnmower pattern over it and writes what the drone's
// camera would have taken: geotagged JPEG photos, the camera's calibration
// files and, on request, the survey's image project.

#include "project/network/NetworkCamera.h"
#include "tools/samplesurvey/FlightPlan.h"
#include "tools/samplesurvey/Landscape.h"
#include "tools/samplesurvey/PhotoRenderer.h"
#include "tools/samplesurvey/PhotoTagger.h"
#include "tools/samplesurvey/SeededRandom.h"
#include "tools/samplesurvey/SurveyOptions.h"
#include "tools/samplesurvey/SurveyProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <iostream>

using namespace samplesurvey;

namespace {

int fail(const QString& message)
{
    std::cerr << "samplesurvey: " << message.toLocal8Bit().constData() << "\n";
    return 1;
}

// The ground every photo can see, with room for the gimbal's wobble.
GroundArea groundSeen(const FlightPlan& plan, const SurveyOptions& options)
{
    const SurveyCamera& camera = options.camera;
    const double halfDiagonal = std::hypot(camera.cx(), camera.cy()) / camera.fx();
    const double farthest = std::atan(halfDiagonal) + options.flight.wobble * 1.5 * M_PI / 180;
    const double margin = (options.flight.height + options.flight.wobble) * std::tan(farthest) + 10;
    GroundArea area{1e300, 1e300, -1e300, -1e300};
    for (const Shot& shot : plan.shots) {
        area.west = std::min(area.west, shot.east - margin);
        area.east = std::max(area.east, shot.east + margin);
        area.south = std::min(area.south, shot.north - margin);
        area.north = std::max(area.north, shot.north + margin);
    }
    return area;
}

// A little finer than the photos' own ground pixels, within a bound on the
// picture's size.
double landscapeResolution(const GroundArea& area, const SurveyOptions& options)
{
    constexpr double kMostPixels = 40e6;
    const double photoPixel = options.flight.height / options.camera.fx();
    const double squareMetres = (area.east - area.west) * (area.north - area.south);
    return std::max(0.8 * photoPixel, std::sqrt(squareMetres / kMostPixels));
}

bool writeText(const QString& path, const std::string& text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size()) &&
           file.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("orvane-samplesurvey");

    SurveyOptions options;
    QString error;
    if (!parseSurveyOptions(QCoreApplication::arguments(), options, error))
        return fail(error);

    SeededRandom random(options.seed);
    const FlightPlan plan = planFlight(options.flight, options.camera, random);
    const GroundArea area = groundSeen(plan, options);
    const Landscape landscape(area, landscapeResolution(area, options), options.seed);

    const QDir out(options.outFolder);
    if (!QDir().mkpath(out.absolutePath()))
        return fail("cannot make the folder " + options.outFolder);
    std::vector<TaggedPhoto> photos;
    QStringList paths;
    for (std::size_t i = 0; i < plan.shots.size(); ++i) {
        const QString path = out.absoluteFilePath(QString("DJI_%1.jpg").arg(i + 1, 4, 10, QChar('0')));
        if (!renderPhoto(landscape, options.camera, plan.shots[i]).save(path, "JPEG", options.quality))
            return fail("cannot write " + path);
        photos.push_back({path, plan.shots[i]});
        paths << path;
    }
    TagSettings tags;
    tags.camera = options.camera;
    tags.origin = LocalGeodesy(options.latitude, options.longitude);
    tags.groundAltitude = options.groundAltitude;
    tags.firstPhoto = QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0));
    if (!tagPhotos(photos, tags, error))
        return fail(error);
    std::cout << "Wrote " << photos.size() << " photos in " << plan.lines << " lines to "
              << out.absolutePath().toLocal8Bit().constData() << "\n";

    // One file for the camera as the photos name it, and one for the name a
    // live project gives it when the frame sender streams these photos
    // (the camera name, the picture's width and height).
    const std::string name = options.camera.name();
    const std::string streamName =
        networkCameraKey(name, options.camera.width, options.camera.height).toLocal8Bit().toStdString();
    const QDir calib(options.calibFolder);
    if (!QDir().mkpath(calib.absolutePath()))
        return fail("cannot make the folder " + options.calibFolder);
    for (const std::string& camera : {name, streamName}) {
        const QString path = calib.absoluteFilePath(QString::fromStdString(camera) + ".cam");
        if (!writeText(path, options.camera.calibrationText(camera)))
            return fail("cannot write " + path);
        std::cout << "Calibration " << path.toLocal8Bit().constData() << "\n";
    }

    if (!options.projectFile.isEmpty()) {
        if (!writeSurveyProject(options.projectFile, paths, options.camera.parameters(), error))
            return fail(error);
        std::cout << "Project " << QFileInfo(options.projectFile).absoluteFilePath().toLocal8Bit().constData()
                  << "\n";
    }
    return 0;
}
