/*
 * Reads the command line into a SurveyOptions and checks the values. Options with a fractional
 * value share one table, which registers them, says where the result goes and holds the limits;
 * size, count, seed and quality are read one by one after it. Values are stored before they are
 * checked, so after a false return the options are partly filled and only the error text is of
 * use.
 */
#include "tools/samplesurvey/SurveyOptions.h"

#include <QCommandLineParser>

namespace samplesurvey {

namespace {

// The target points into the caller's options, so an entry must not outlive them.
struct NumberOption {
    QCommandLineOption option;
    double* target;
    double low, high;  // accepted range, both included
};

}  // namespace

bool parseSurveyOptions(const QStringList& arguments, SurveyOptions& options, QString& error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes a synthetic drone survey: geotagged JPEG photos of a generated landscape\n"
        "(fields, roads, houses, trees) taken along a lawnmower flight, tagged by exiftool\n"
        "as a DJI drone tags them (GPS in EXIF, gimbal attitude and height above the\n"
        "take-off point in XMP), and the calibration files of their camera; with\n"
        "--project also their image project. The same seed gives the same photos.");
    parser.addHelpOption();
    const QCommandLineOption outOption("out", "Folder for the photos (made when missing; default sample-survey).",
                                       "dir", "sample-survey");
    const QCommandLineOption calibOption(
        "calib", "Folder for the camera's calibration files (default: the photos' folder).", "dir");
    const QCommandLineOption projectOption(
        "project", "Also write an image project of the photos into this \".orv\" file.", "file");
    const QCommandLineOption sizeOption("size", "Photo size in pixels (default 1024x768).", "WxH", "1024x768");
    const QCommandLineOption countOption("count", "Number of photos (default 30).", "n", "30");
    const QCommandLineOption seedOption("seed", "Seed of the landscape and of the flight's wobble (default 1).",
                                        "n", "1");
    const QCommandLineOption qualityOption("quality", "JPEG quality, 1 to 100 (default 90).", "q", "90");
    FlightSettings& flight = options.flight;
    // The default in each entry is text and goes through the same conversion and check as typed
    // input, so it replaces whatever the field held before the call.
    const NumberOption numbers[] = {
        {{"height", "Flight height above the take-off ground, metres (default 80).", "m", "80"}, &flight.height, 5,
         1000},
        {{"overlap", "Forward overlap of neighbouring photos, 0 to 0.95 (default 0.75).", "share", "0.75"},
         &flight.overlap, 0, 0.95},
        {{"sidelap", "Overlap of neighbouring flight lines, 0 to 0.95 (default 0.6).", "share", "0.6"},
         &flight.sidelap, 0, 0.95},
        {{"speed", "Ground speed, metres per second (default 8).", "m/s", "8"}, &flight.speed, 0.1, 100},
        {{"wobble", "Largest deviation of the gimbal from its course, degrees (default 1).", "deg", "1"},
         &flight.wobble, 0, 10},
        {{"lat", "Latitude of the survey's centre, degrees (default 47.3769).", "deg", "47.3769"},
         &options.latitude, -85, 85},
        {{"lon", "Longitude of the survey's centre, degrees (default 8.5417).", "deg", "8.5417"},
         &options.longitude, -180, 180},
        {{"ground", "Altitude of the take-off ground above sea level, metres (default 400).", "m", "400"},
         &options.groundAltitude, -500, 9000},
    };
    parser.addOptions({outOption, calibOption, projectOption, sizeOption, countOption, seedOption, qualityOption});
    for (const NumberOption& number : numbers)
        parser.addOption(number.option);
    // Needs all options registered first. On --help or an unknown option, process prints its text
    // and ends the program itself, so the false returns below are for bad values and stray
    // arguments.
    parser.process(arguments);

    for (const NumberOption& number : numbers) {
        bool ok = false;
        // QString::toDouble reads the C form whatever the locale says.
        *number.target = parser.value(number.option).toDouble(&ok);
        if (!ok || !(*number.target >= number.low && *number.target <= number.high)) {
            error = QString("--%1 takes a number from %2 to %3")
                        .arg(number.option.names().first())
                        .arg(number.low)
                        .arg(number.high);
            return false;
        }
    }
    const QStringList size = parser.value(sizeOption).split('x');
    bool widthOk = false, heightOk = false;
    // A text such as "1024" or "1x2x3" does not split into two parts; both flags then stay false
    // and the test below refuses it.
    if (size.size() == 2) {
        options.camera.width = size[0].toInt(&widthOk);
        options.camera.height = size[1].toInt(&heightOk);
    }
    if (!widthOk || !heightOk || options.camera.width < 16 || options.camera.height < 16 ||
        options.camera.width > 8000 || options.camera.height > 8000) {
        error = "--size is WxH, each 16 to 8000";
        return false;
    }
    bool countOk = false, seedOk = false, qualityOk = false;
    flight.count = parser.value(countOption).toInt(&countOk);
    options.seed = parser.value(seedOption).toULongLong(&seedOk);
    options.quality = parser.value(qualityOption).toInt(&qualityOk);
    if (!countOk || flight.count < 1 || flight.count > 10000) {
        error = "--count takes a number from 1 to 10000";
        return false;
    }
    if (!seedOk) {
        error = "--seed takes a whole number from 0";
        return false;
    }
    if (!qualityOk || options.quality < 1 || options.quality > 100) {
        error = "--quality takes a number from 1 to 100";
        return false;
    }
    options.outFolder = parser.value(outOption);
    options.calibFolder = parser.isSet(calibOption) ? parser.value(calibOption) : options.outFolder;
    // Has no default, so it is empty when --project is not given.
    options.projectFile = parser.value(projectOption);
    // Words that belong to no option are refused, so that a call such as "--count 5 6" does not
    // run with the 6 silently ignored.
    if (!parser.positionalArguments().isEmpty()) {
        error = "unexpected argument " + parser.positionalArguments().first();
        return false;
    }
    return true;
}

}  // namespace samplesurvey
