#pragma once
// Drone-sized photos for the benchmarks: 4000 x 3000 JPEGs of smooth
// gradients with noise (they decode like photos, not like flat fields),
// tagged by exiftool with GPS, a DJI gimbal attitude and a capture time.

#include <QImage>
#include <QRandomGenerator>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline bool runCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

inline bool haveTools(const std::vector<std::string>& tools)
{
    for (const std::string& tool : tools)
        if (!runCommand("command -v " + tool + " >/dev/null")) {
            std::fprintf(stderr, "%s is needed\n", tool.c_str());
            return false;
        }
    return true;
}

// count photos in the folder, copies of one; empty when a tool failed.
inline std::vector<std::string> makeDronePhotos(const std::string& folder, int count)
{
    std::filesystem::create_directories(folder);
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int noise = static_cast<int>(random.bounded(32));
            row[x] = qRgb((x / 16 + noise) & 255, (y / 12 + noise) & 255, ((x + y) / 28) & 255);
        }
    }
    const std::string first = folder + "/img000.jpg";
    const std::string packet = folder + "/packet.xmp";
    std::ofstream(packet) << "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                             "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                             "rdf:about=\"\" xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" "
                             "drone-dji:GimbalPitchDegree=\"-89.9\" drone-dji:GimbalYawDegree=\"45.2\" "
                             "drone-dji:GimbalRollDegree=\"0\" drone-dji:RelativeAltitude=\"100.5\"/>"
                             "</rdf:RDF></x:xmpmeta>\n";
    if (!picture.save(QString::fromStdString(first), "JPEG", 90) ||
        !runCommand("exiftool -q -n -overwrite_original -Make=DJI -Model=FC6310 -FocalLength=8.8 "
                    "-ExifImageWidth=4000 -ExifImageHeight=3000 -ModifyDate='2017:06:01 12:00:00' "
                    "-GPSLatitude=22.5 -GPSLatitudeRef=N -GPSLongitude=113.9 -GPSLongitudeRef=E -GPSAltitude=80 "
                    "'-xmp<=" + packet + "' '" + first + "'"))
        return {};
    std::vector<std::string> files = {first};
    for (int i = 1; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/img%03d.jpg", i);
        files.push_back(folder + name);
        std::filesystem::copy_file(first, files.back(), std::filesystem::copy_options::overwrite_existing);
    }
    return files;
}

// An image list of the files, one path a line.
inline std::string writeImageList(const std::string& folder, const std::vector<std::string>& files)
{
    const std::string list = folder + "/flight.imgs";
    std::ofstream out(list);
    for (const std::string& file : files)
        out << file << '\n';
    return list;
}

}  // namespace bench
