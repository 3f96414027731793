/*
 * Writes position, attitude, time and camera tags into the photos with a single exiftool run.
 * tagPhotos lays out the arguments of every photo in a temporary file, passes that file to
 * exiftool, waits for it to end and turns a failed start or a bad exit into a message. The file
 * must be written and closed before the start and must live until exiftool has ended.
 */
#include "tools/samplesurvey/PhotoTagger.h"

#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>

#include <cmath>

namespace samplesurvey {

namespace {

QString number(double value, int decimals) { return QString::number(value, 'f', decimals); }

// The arguments for one photo, ended by -execute so that one exiftool run
// tags every photo.
void writePhotoArguments(QTextStream& out, const TaggedPhoto& photo, const TagSettings& settings)
{
    const Shot& shot = photo.shot;
    const LatLon position = settings.origin.toLatLon(shot.east, shot.north);
    // The date format has no fraction, so the time is cut to whole seconds: with a first photo on
    // a whole second, a shot at 1.9 s is stamped one second later.
    const QString time = settings.firstPhoto.addMSecs(qint64(std::floor(shot.seconds * 1000)))
                             .toString("yyyy:MM:dd hh:mm:ss");
    const double altitude = settings.groundAltitude + shot.height;
    const SurveyCamera& camera = settings.camera;
    // EXIF's GPS values carry no sign, so it goes into the Ref tags: an altitude of -12.5 is
    // written as 12.5 with Ref 1. The XMP altitude keeps its sign.
    out << "-Make=" << SurveyCamera::kMake << '\n'
        << "-Model=" << SurveyCamera::kModel << '\n'
        << "-FocalLength=" << SurveyCamera::kFocalMillimetres << '\n'
        << "-FocalLengthIn35mmFormat=" << camera.focalIn35mm() << '\n'
        << "-ExifImageWidth=" << camera.width << '\n'
        << "-ExifImageHeight=" << camera.height << '\n'
        << "-ModifyDate=" << time << '\n'
        << "-DateTimeOriginal=" << time << '\n'
        << "-GPSLatitude=" << number(std::abs(position.latitude), 9) << '\n'
        << "-GPSLatitudeRef=" << (position.latitude < 0 ? 'S' : 'N') << '\n'
        << "-GPSLongitude=" << number(std::abs(position.longitude), 9) << '\n'
        << "-GPSLongitudeRef=" << (position.longitude < 0 ? 'W' : 'E') << '\n'
        << "-GPSAltitude=" << number(std::abs(altitude), 3) << '\n'
        << "-GPSAltitudeRef=" << (altitude < 0 ? 1 : 0) << '\n'
        << "-XMP-drone-dji:AbsoluteAltitude=" << number(altitude, 3) << '\n'
        << "-XMP-drone-dji:RelativeAltitude=" << number(shot.height, 3) << '\n'
        << "-XMP-drone-dji:GimbalPitchDegree=" << number(shot.pitch, 3) << '\n'
        << "-XMP-drone-dji:GimbalYawDegree=" << number(shot.yaw, 3) << '\n'
        << "-XMP-drone-dji:GimbalRollDegree=" << number(shot.roll, 3) << '\n'
        << "-XMP-drone-dji:FlightYawDegree=" << number(shot.yaw, 3) << '\n'
        << photo.path << '\n'
        << "-execute\n";
}

}  // namespace

bool tagPhotos(const std::vector<TaggedPhoto>& photos, const TagSettings& settings, QString& error)
{
    QTemporaryFile arguments;
    if (!arguments.open()) {
        error = "cannot write exiftool's argument file: " + arguments.errorString();
        return false;
    }
    {
        // Leaving this block destroys the stream, which flushes its buffer into the file before
        // the file is closed.
        QTextStream out(&arguments);
        out.setCodec("UTF-8");
        for (const TaggedPhoto& photo : photos)
            writePhotoArguments(out, photo, settings);
    }
    arguments.close();

    QProcess exiftool;
    exiftool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // DJI drones write their XMP values as attributes of the description
    // ("shorthand"), which is where the program's reader looks; -n takes
    // every value as the plain number given.
    exiftool.start("exiftool", {"-@", arguments.fileName(), "-common_args", "-q", "-q", "-n", "-overwrite_original",
                                "-charset", "filename=utf8", "-api", "Compact=Shorthand"});
    if (!exiftool.waitForStarted()) {
        error = "cannot run exiftool (is it installed?)";
        return false;
    }
    // No time limit: the default of 30 seconds could end the wait early when there are many
    // photos.
    exiftool.waitForFinished(-1);
    // The exit code means nothing after a crash, so the exit status is checked as well.
    if (exiftool.exitStatus() != QProcess::NormalExit || exiftool.exitCode() != 0) {
        error = QString("exiftool failed (exit code %1)").arg(exiftool.exitCode());
        return false;
    }
    return true;
}

}  // namespace samplesurvey
