// Opening an image list of 100 drone-sized JPEGs (4000x3000, tagged with
// GPS and XMP attitude) with their thumbnails, against libjpeg-turbo's
// `djpeg -scale 1/8` decoding the same files, in the same run. The target is
// a ratio of at most 1.5.

#include "bench/support/BenchGoal.h"
#include "bench/support/BenchTimer.h"
#include "project/dataset/DatasetImages.h"

#include <QColor>
#include <QImage>
#include <QRandomGenerator>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds one tagged photo, copies it until there are 100 files, and times opening them as a
// dataset against one shell loop that decodes them. main checks for the tools first, then makes
// the fixtures and the list file, and only then starts timing. Both timed lambdas share the flag
// ok, which stays false once a step fails, so the ratio is reported only if every run succeeded.
constexpr int imageCount = 100;

// True only for a zero status from std::system: a shell that cannot start and a command that fails
// both give false.
bool run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Smooth gradients with noise: decodes like a photo, not like a flat field.
bool writeJpeg(const std::string& path)
{
    QImage picture(4000, 3000, QImage::Format_RGB32);
    // The fixed seed gives the same noise, and so the same pixels, in every run of the benchmark.
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int noise = static_cast<int>(random.bounded(32));
            // The mask wraps a channel instead of letting it overflow: at x = 3999 with noise 31,
            // red is 249 + 31 = 280, stored as 24. Red and green share one noise value and blue
            // has none.
            row[x] = qRgb((x / 16 + noise) & 255, (y / 12 + noise) & 255, ((x + y) / 28) & 255);
        }
    }
    return picture.save(QString::fromStdString(path), "JPEG", 90);
}

// Only the first photo is encoded and tagged; the others are byte copies. An empty result means
// that encoding or tagging failed.
std::vector<std::string> makeFixtures(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::string first = folder + "/img000.jpg";
    const std::string packet = folder + "/packet.xmp";
    // The stream is a temporary, so it is closed at the end of this statement and the packet is
    // complete when exiftool reads it.
    std::ofstream(packet) << "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                             "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                             "rdf:about=\"\" xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" "
                             "drone-dji:GimbalPitchDegree=\"-89.9\" drone-dji:GimbalYawDegree=\"45.2\" "
                             "drone-dji:GimbalRollDegree=\"0\" drone-dji:RelativeAltitude=\"100.5\"/>"
                             "</rdf:RDF></x:xmpmeta>\n";
    if (!writeJpeg(first) ||
        !run("exiftool -q -n -overwrite_original -Make=DJI -Model=FC6310 -FocalLength=8.8 -ExifImageWidth=4000"
             " -ExifImageHeight=3000 -ModifyDate='2017:06:01 12:00:00' -GPSLatitude=22.5 -GPSLatitudeRef=N"
             " -GPSLongitude=113.9 -GPSLongitudeRef=E -GPSAltitude=80 '-xmp<=" + packet + "' '" + first + "'"))
        return {};
    std::vector<std::string> files = {first};
    for (int i = 1; i < imageCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/img%03d.jpg", i);
        files.push_back(folder + name);
        // The folder has a fixed name, so copies left by an interrupted run may still be there and
        // are replaced.
        std::filesystem::copy_file(first, files.back(), std::filesystem::copy_options::overwrite_existing);
    }
    return files;
}

}  // namespace

int main()
{
    if (!run("command -v djpeg >/dev/null && command -v exiftool >/dev/null")) {
        std::fprintf(stderr, "djpeg (libjpeg-turbo-progs) and exiftool are needed\n");
        return 1;
    }
    const std::string folder = std::filesystem::temp_directory_path().string() + "/orvane-bench-dataset";
    const std::vector<std::string> files = makeFixtures(folder);
    if (files.empty()) {
        std::fprintf(stderr, "cannot make the fixtures (Qt JPEG writer and exiftool needed)\n");
        return 1;
    }
    const std::string list = folder + "/flight.imgs";
    {
        std::ofstream out(list);
        for (const std::string& file : files)
            out << file << '\n';
    }

    bool ok = true;
    const double ours = bestSeconds(3, [&] {
        DatasetImages dataset;
        std::vector<SPtr<Tarnel::MapFrame>> frames;
        // The chain stops at the first failure, and back() is reached only after the frame count
        // has matched the file count.
        ok = ok && dataset.open(list) && dataset.frames(frames) && frames.size() == files.size() &&
             frames.back()->image(1, 0).cols == 128;
    });
    const double peer = bestSeconds(3, [&] {
        // The quotes cover the folder but not the pattern, which the shell must expand. The
        // explicit exit makes one failed decode fail the whole command, not just the last one.
        ok = ok && run("for f in '" + folder + "'/img*.jpg; do djpeg -scale 1/8 -outfile /dev/null \"$f\" || exit 1; done");
    });
    // Cleaning up before looking at ok removes the fixtures after a failed run too.
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double ratio = ours / peer;
    std::printf("DatasetImages::open of %d 4000x3000 JPEGs: %.3f s\n", imageCount, ours);
    std::printf("djpeg -scale 1/8 over the same files:       %.3f s\n", peer);
    BenchGoals goals;
    goals.check("DatasetImages::open / djpeg -scale 1/8", ratio, 1.5);
    return goals.exitCode();
}
