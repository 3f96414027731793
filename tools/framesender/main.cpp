// orvane-framesender: plays the drone's side of a live project. It listens on
// 127.0.0.1, waits for the receiver's greeting and streams pictures with GPS
// and attitude headers, so a network project can be tried without a drone.

#include "tools/framesender/AccessUnits.h"
#include "tools/framesender/FrameSender.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <iostream>

using namespace orvane::framestream;

namespace {

bool parseNumber(const QString& text, double& value)
{
    bool ok = false;
    // QString::toDouble reads the C locale whatever the environment says.
    value = text.toDouble(&ok);
    return ok;
}

// Loads the whole file into memory and splits it into one string per picture. It prints its own
// message on failure, so the caller only has to end the program.
bool readAccessUnits(const QString& path, std::vector<std::string>& units)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "framesender: cannot read " << path.toLocal8Bit().constData() << "\n";
        return false;
    }
    units = splitAccessUnits(file.readAll().toStdString());
    if (units.empty()) {
        std::cerr << "framesender: " << path.toLocal8Bit().constData()
                  << " has no access-unit delimiters; make it with\n"
                     "  ffmpeg -i INPUT -c:v libx264 -x264-params aud=1 -f h264 FILE\n";
        return false;
    }
    return true;
}

// Ties a numeric option to the variable that receives its value. The pointer does not own its
// target, which has to outlive the table.
struct Option {
    QCommandLineOption option;
    double* target;
};

}  // namespace

// Settles all settings before the port is opened, so a bad argument ends the program before a
// receiver can connect. The exit code is 2 for unusable arguments or input files, 1 when listening
// fails and 0 after the last receiver.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("orvane-framesender");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Streams pictures with position and attitude headers to a live Orvane project.\n"
        "Listens on 127.0.0.1, waits for the greeting line \"DatasetNetwork\" and sends\n"
        "pictures along a straight track: generated ones (raw RGB or JPEG) or the access\n"
        "units of an H.264 file made by ffmpeg with -x264-params aud=1.\n"
        "With --folder it sends the JPEG photos of a folder instead, once per receiver,\n"
        "in name order, each with its EXIF position and time and its XMP attitude and\n"
        "relative altitude in the header. A photo without GPS position is sent with NaN\n"
        "coordinates (the receiver takes them as no fix); one without attitude as\n"
        "looking straight down.");
    parser.addHelpOption();
    const QCommandLineOption portOption("port", "TCP port; 0 picks a free one (default 1212).", "port", "1212");
    const QCommandLineOption kindOption("kind", "Payload kind: raw, jpeg or h264 (default jpeg).", "kind", "jpeg");
    const QCommandLineOption orderOption("byte-order", "Header byte order: little or big (default little).",
                                         "order", "little");
    const QCommandLineOption h264Option("h264", "H.264 Annex-B file for --kind h264.", "file");
    const QCommandLineOption folderOption(
        "folder", "Send the geotagged JPEG photos of this folder (--kind jpeg or raw).", "dir");
    const QCommandLineOption sizeOption("size", "Size of generated pictures (default 1280x720).", "WxH", "1280x720");
    const QCommandLineOption countOption(
        "count", "Pictures per connection; 0 sends until the receiver leaves.", "n", "0");
    const QCommandLineOption connectionsOption(
        "connections", "Receivers to serve, one after the other; 0 serves until stopped.", "n",
        "0");
    const QCommandLineOption cameraOption(
        "camera", "Camera name in the headers (default SENDER; with --folder, the photos' own).",
        "name", "SENDER");
    const QCommandLineOption qualityOption("quality", "JPEG quality, 1 to 100 (default 90).", "q", "90");
    // The default follows the parser's constant, while the help text spells the number out; a
    // change to the limit has to touch both.
    const QCommandLineOption maxPayloadOption(
        "max-payload", "Largest payload to send, in bytes; larger pictures are skipped (default 67108864, what a "
        "receiver takes).", "bytes", QString::number(FramePacketParser::kMaxPayloadSize));
    const QCommandLineOption payloadCapOption(
        "payload-cap", "With --kind h264: send pictures larger than this many bytes in pieces of this size, as a "
        "peer with a payload cap does (default 0: each picture in one payload).", "bytes", "0");
    // These starting values are overwritten in the parsing loop even when an option is absent,
    // because the parser then returns the default text from the table below. To change a default,
    // change the text there, and its help.
    double fps = 10, latitude = 47.3769, longitude = 8.5417, altitude = 520, height = 100,
           heading = 90, speed = 10;
    const Option numbers[] = {
        {{"fps", "Pictures per second; 0 sends as fast as the receiver reads (default 10).", "fps", "10"}, &fps},
        {{"latitude", "Start latitude, degrees (default 47.3769).", "deg", "47.3769"}, &latitude},
        {{"longitude", "Start longitude, degrees (default 8.5417).", "deg", "8.5417"}, &longitude},
        {{"altitude", "Altitude above sea level, metres (default 520).", "m", "520"}, &altitude},
        {{"height", "Height above the take-off point, metres (default 100).", "m", "100"}, &height},
        {{"heading", "Track direction, degrees clockwise from north (default 90).", "deg", "90"}, &heading},
        {{"speed", "Ground speed, metres per second (default 10).", "m/s", "10"}, &speed},
    };
    parser.addOptions({portOption, kindOption, orderOption, h264Option, folderOption, sizeOption, countOption,
                       connectionsOption, cameraOption, qualityOption, maxPayloadOption, payloadCapOption});
    for (const Option& number : numbers)
        parser.addOption(number.option);
    // Every option has to be registered by now. This call ends the program itself for --help and
    // for options it does not know.
    parser.process(app);

    // One loop checks the numeric options alike, whether given or defaulted. Only the syntax is
    // tested here; the range of fps is checked further down with the integers.
    for (const Option& number : numbers) {
        if (!parseNumber(parser.value(number.option), *number.target)) {
            std::cerr << "framesender: --" << number.option.names().first().toStdString()
                      << " needs a number\n";
            return 2;
        }
    }

    SenderSettings settings;
    // The kind has to be settled before --folder is looked at, since that check reads
    // `settings.kind`.
    const QString kind = parser.value(kindOption);
    if (kind == "raw") {
        settings.kind = PayloadKind::Raw;
    } else if (kind == "jpeg") {
        settings.kind = PayloadKind::Jpeg;
    } else if (kind == "h264") {
        settings.kind = PayloadKind::H264;
        // This option has no default, so its absence has to be caught here; otherwise an empty
        // path would go to the file reader.
        if (!parser.isSet(h264Option)) {
            std::cerr << "framesender: --kind h264 needs --h264 FILE\n";
            return 2;
        }
        if (!readAccessUnits(parser.value(h264Option), settings.accessUnits))
            return 2;
    } else {
        std::cerr << "framesender: unknown --kind " << kind.toStdString() << "\n";
        return 2;
    }

    if (parser.isSet(folderOption)) {
        if (settings.kind == PayloadKind::H264) {
            std::cerr << "framesender: --folder sends jpeg or raw pictures\n";
            return 2;
        }
        const QString folder = parser.value(folderOption);
        // Metadata for the whole folder is read once, up front, and reused for each receiver.
        // Photos added to the folder later are not picked up.
        settings.photos = readGeotaggedPhotos(folder.toLocal8Bit().toStdString());
        if (settings.photos.empty()) {
            std::cerr << "framesender: no JPEG photos in " << folder.toLocal8Bit().constData() << "\n";
            return 2;
        }
    }

    const QString order = parser.value(orderOption);
    if (order != "little" && order != "big") {
        std::cerr << "framesender: --byte-order is little or big\n";
        return 2;
    }
    settings.order = order == "big" ? ByteOrder::Big : ByteOrder::Little;

    // A text such as "1280" or "1x2x3" does not split into two parts, so both flags stay false and
    // the size check rejects it. The largest accepted size, 4096x4096, makes a raw payload of
    // 50331648 bytes, below the limit of 67108864.
    const QStringList size = parser.value(sizeOption).split('x');
    bool widthOk = false, heightOk = false, portOk = false, countOk = false,
         connectionsOk = false, qualityOk = false;
    if (size.size() == 2) {
        settings.width = size[0].toInt(&widthOk);
        settings.height = size[1].toInt(&heightOk);
    }
    // The header holds the size in 16 bits; a raw payload must stay far
    // below the receiver's 64 MiB limit as well.
    if (!widthOk || !heightOk || settings.width < 1 || settings.height < 1 ||
        settings.width > 4096 || settings.height > 4096) {
        std::cerr << "framesender: --size is WxH, each 1 to 4096\n";
        return 2;
    }
    // Kept wider than 16 bits until the range check: 65536 cut down too early would become 0 and
    // silently ask for a free port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    // A failed conversion yields 0, which is a meaningful value for the port, the count and the
    // connections. Each therefore has its own flag, so that "abc" is refused instead of being read
    // as 0.
    settings.count = parser.value(countOption).toInt(&countOk);
    const int connections = parser.value(connectionsOption).toInt(&connectionsOk);
    settings.jpegQuality = parser.value(qualityOption).toInt(&qualityOk);
    if (!portOk || port > 65535 || !countOk || settings.count < 0 || !connectionsOk ||
        connections < 0 || !qualityOk || settings.jpegQuality < 1 || settings.jpegQuality > 100 ||
        fps < 0) {
        std::cerr << "framesender: --port, --count, --connections, --quality or --fps out of "
                     "range\n";
        return 2;
    }
    bool maxPayloadOk = false;
    // The conversion is unsigned, so a negative number fails through the flag and does not turn
    // into a huge limit.
    settings.maxPayload = parser.value(maxPayloadOption).toUInt(&maxPayloadOk);
    if (!maxPayloadOk || settings.maxPayload < 1 || settings.maxPayload > FramePacketParser::kMaxPayloadSize) {
        std::cerr << "framesender: --max-payload is 1 to " << FramePacketParser::kMaxPayloadSize << "\n";
        return 2;
    }
    bool payloadCapOk = false;
    // Zero is accepted and means no splitting, so only the conversion itself is checked.
    settings.payloadCap = parser.value(payloadCapOption).toUInt(&payloadCapOk);
    if (!payloadCapOk) {
        std::cerr << "framesender: --payload-cap is a number of bytes\n";
        return 2;
    }
    settings.fps = fps;
    // The parser returns "SENDER" even when --camera is absent, so isSet has to tell whether a
    // name was asked for. With photos and no --camera the name is left empty, the case in which
    // the help promises the photos' own names.
    if (settings.photos.empty() || parser.isSet(cameraOption))
        settings.cameraName = parser.value(cameraOption).toStdString();
    else
        settings.cameraName.clear();
    settings.track.latitude = latitude;
    settings.track.longitude = longitude;
    settings.track.altitude = float(altitude);
    settings.track.height = float(height);
    settings.track.heading = heading;
    settings.track.speed = speed;
    // Wall-clock seconds, taken once before listening. Time spent waiting for a receiver does not
    // move the start of the track.
    settings.track.startTime = std::chrono::duration<double>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();

    // The settings are moved from here and must not be read afterwards; the lines below use only
    // `port` and `connections`, which are separate locals.
    FrameSender sender(std::move(settings));
    std::string error;
    // The cast loses nothing, as ports above 65535 were refused earlier.
    if (!sender.listen(static_cast<std::uint16_t>(port), error)) {
        std::cerr << "framesender: cannot listen on port " << port << ": " << error << "\n";
        return 1;
    }
    // Prints the sender's port, not the requested one, because 0 stands for a free port chosen
    // while listening. std::endl flushes the line, so a script reading through a pipe sees the
    // port before the program waits for a receiver.
    std::cout << "Listening on 127.0.0.1:" << sender.port() << std::endl;
    // With --connections 2 the calls pass false, then true, so the port closes once the second
    // receiver is taken. With 0 the loop has no end condition and no receiver is announced as the
    // last. The result is not looked at: a receiver with a wrong greeting uses up one of the
    // connections too.
    for (int served = 0; connections == 0 || served < connections; ++served)
        sender.serveOne(served + 1 == connections);
    return 0;
}
