// Metadata reading speed against exiftool: 500 drone-style JPEGs with EXIF
// GPS and DJI XMP, read from the page cache by our reader and by
// `exiftool -fast -n -j` in the same run. The target is at least 10 times
// exiftool's files per second.

#include "bench/support/BenchGoal.h"
#include "framework/config/Config.h"
#include "project/exif/ExifReader.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Compares the fastest pass of an in-process reader with the fastest pass of one exiftool command
// over the same copies of a tagged photo. Both timing functions return seconds for the whole set,
// so main can divide one by the other without scaling. The fixtures live in a fresh temporary
// folder, which main removes whether or not they could be made.
constexpr int fileCount = 500;
constexpr double target = 10.0;

using Clock = std::chrono::steady_clock;

// The clock is steady, so a change of the system time during a pass cannot distort the result.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// One photo with the tags a DJI drone writes, copied under 500 names.
std::vector<std::string> makeFixtures(const std::string& folder)
{
    // This name does not match the img*.jpg pattern used later, and the file is deleted after
    // copying, so only the numbered copies are measured.
    const std::string first = folder + "/template.jpg";
    QImage image(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    if (!image.save(QString::fromStdString(first), "JPEG", 90))
        return {};

    const std::string packet = folder + "/packet.xmp";
    std::ofstream(packet) << "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                             "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                             "rdf:about=\"\" xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" "
                             "drone-dji:GimbalPitchDegree=\"-89.90\" drone-dji:GimbalYawDegree=\"+45.20\" "
                             "drone-dji:GimbalRollDegree=\"0.00\" drone-dji:RelativeAltitude=\"+100.50\"/>"
                             "</rdf:RDF></x:xmpmeta>\n";
    // The packet's stream was a temporary and is already closed here, so exiftool reads the whole
    // text. It edits the template in place, before any copy is made.
    if (!run("exiftool -q -n -overwrite_original -Make=DJI -Model=FC6310 -FocalLength=8.8 -ExifImageWidth=1024"
             " -ExifImageHeight=768 -DateTimeOriginal='2017:06:01 12:00:00' -ExposureTime=0.004 -FNumber=2.8"
             " -ISO=100 -GPSLatitude=22.5 -GPSLatitudeRef=N -GPSLongitude=113.9 -GPSLongitudeRef=E"
             " -GPSAltitude=80 -GPSAltitudeRef=0 '-xmp<=" + packet + "' '" + first + "'"))
        return {};

    std::vector<std::string> files;
    for (int i = 0; i < fileCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/img%04d.jpg", i);
        files.push_back(folder + name);
        // Without an overwrite option copy_file throws if the target exists; the names are
        // distinct and main passes a newly created folder.
        std::filesystem::copy_file(first, files.back());
    }
    std::filesystem::remove(first);
    return files;
}

// Best of a few passes over all files, in seconds.
double timeReader(const std::vector<std::string>& files)
{
    // Starts far above any real pass, so the first pass replaces it.
    double best = 1e9;
    for (int pass = 0; pass < 5; ++pass) {
        const auto start = Clock::now();
        for (const std::string& file : files) {
            // A new store and reader for each file keep one photo's tags from reaching the next;
            // building them counts towards the measured time.
            Tarnel::Config store;
            ExifReader reader;
            if (reader.readExifFile(file, store) != ExifReader::Success)
                std::fprintf(stderr, "unexpected result for %s\n", file.c_str());
        }
        best = std::min(best, secondsSince(start));
    }
    return best;
}

double timeExiftool(const std::string& folder)
{
    double best = 1e9;
    for (int pass = 0; pass < 2; ++pass) {
        const auto start = Clock::now();
        // One process handles all the files, so its start-up cost is spread over them. A failed
        // pass returns -1, which no real time can equal and which main rejects with peer > 0.
        if (!run("exiftool -fast -n -j '" + folder + "'/img*.jpg >/dev/null 2>&1"))
            return -1;
        best = std::min(best, secondsSince(start));
    }
    return best;
}

}  // namespace

int main()
{
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. The string must be writable, because mkdtemp
    // replaces the six X characters in place.
    std::string folder = std::string(base && *base ? base : "/tmp") + "/bench-exif-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::vector<std::string> files = makeFixtures(folder);
    // Stays 2 unless a ratio is actually judged, which sets it to 0 or 1, so a failed setup can be
    // told apart from a missed goal.
    int status = 2;
    BenchGoals goals;
    if (files.empty()) {
        std::fprintf(stderr, "cannot make the fixtures (Qt JPEG writer and exiftool needed)\n");
        goals.broken("ExifReader speed-up over exiftool -fast");
    } else {
        // One untimed pass of each puts the files in the page cache.
        timeReader({files.front()});
        run("cat '" + folder + "'/img*.jpg >/dev/null");
        const double ours = timeReader(files);
        const double peer = timeExiftool(folder);
        if (peer > 0) {
            // Both times cover the same files, so the time ratio is the speed-up: 2 s for exiftool
            // against 0.1 s for the reader gives 20, or 250 against 5000 files per second.
            const double ratio = peer / ours;
            std::printf("ExifReader: %.0f files/s; exiftool -fast: %.0f files/s\n", fileCount / ours,
                        fileCount / peer);
            status = goals.check("ExifReader speed-up over exiftool -fast", ratio, target, false) ? 0 : 1;
        } else {
            std::fprintf(stderr, "exiftool failed\n");
            goals.broken("ExifReader speed-up over exiftool -fast");
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
