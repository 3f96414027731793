/*
 * Builds a flat, textured piece of ground with white discs at known places and takes photos of it
 * with a simulated camera, so that a test can compare an engine's output with the truth. Positions
 * are metres east and north of an origin given in degrees. The constructor paints the ground and
 * lists the disc centres from one grid; rendering then casts a ray per photo pixel and samples
 * that ground. Writing the photos adds the tags a drone would leave, with cs2cs supplying
 * geographic positions and exiftool storing them, so both programs must be installed.
 */
#include "tests/sdk/SyntheticSurvey.h"

#include "tests/support/TestEnv.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace orvane::test {
namespace {

// Metres of ground per orthophoto pixel: 1400 x 1000 pixels cover 70 m by 50 m, centred on the
// origin.
constexpr double kGsd = 0.05;
constexpr int kOrthoWidth = 1400;
constexpr int kOrthoHeight = 1000;
// In metres, which makes a disc 16 orthophoto pixels across.
constexpr double kMarkerRadius = 0.4;

struct Vec {
    double x, y, z;
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator*(double s) const { return {x * s, y * s, z * s}; }
};

Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The camera's axes in east-north-up from the gimbal's angles, by their
// definition: the line of sight has the yaw as its heading (clockwise from
// north) and the pitch as its elevation; with no roll the picture's right
// is level, and roll turns the right side down about the line of sight.
struct CameraAxes {
    Vec right, down, sight;
};

// Angles are in degrees. Looking straight down with yaw 0 and roll 0, sight is (0, 0, -1), right
// is (1, 0, 0) and down is (0, -1, 0), so the top of the picture faces north.
CameraAxes axesOf(double pitch, double yaw, double roll)
{
    const double p = pitch * M_PI / 180, y = yaw * M_PI / 180, r = roll * M_PI / 180;
    const Vec sight{std::sin(y) * std::cos(p), std::cos(y) * std::cos(p), std::sin(p)};
    // Taken from the yaw alone, so it stays defined when the camera looks straight down and the
    // line of sight has no heading of its own.
    const Vec levelRight{std::cos(y), -std::sin(y), 0};
    // The order of the operands matters: swapped, the vector would point up and the picture would
    // be mirrored.
    const Vec levelDown = cross(sight, levelRight);
    return {levelRight * std::cos(r) + levelDown * std::sin(r), levelRight * -std::sin(r) + levelDown * std::cos(r),
            sight};
}

// Ground texture: blocks of 4 x 4 pixels in dull colours, never as bright as
// the discs.
QRgb textureAt(int x, int y)
{
    // Unsigned arithmetic wraps, where signed products of this size could overflow. The result
    // depends on the block only, so the ground is the same in each run.
    unsigned cell = unsigned(x / 4) * 73856093u ^ unsigned(y / 4) * 19349663u;
    cell = cell * 1103515245u + 12345u;
    // From 40 to 139, so the brightest colour is (139, 135, 131), well below the 200 per channel
    // that the disc search asks for.
    const int v = 40 + int((cell >> 16) % 100);
    return qRgb(v, v * 9 / 10 + 10, v * 8 / 10 + 20);
}

}  // namespace

// Must describe the same camera that render uses through its photo size and focal length, with the
// principal point in the middle; otherwise the photos would be placed with a geometry they were
// not taken with.
const char* SyntheticSurvey::cameraParameters() { return "[480 360 400 400 240 180]"; }

SyntheticSurvey::SyntheticSurvey(double lat, double lng, double groundHeight)
    : lat_(lat), lng_(lng), groundHeight_(groundHeight), ortho_(kOrthoWidth, kOrthoHeight, QImage::Format_RGB32)
{
    // Discs every kSpacing metres, from (-30, -21) to (30, 21).
    constexpr double kSpacing = 6, kFirstEast = -30, kFirstNorth = -21;
    constexpr int kColumns = 11, kRows = 8;
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i)
            markers_.push_back({kFirstEast + i * kSpacing, kFirstNorth + j * kSpacing});
    for (int y = 0; y < kOrthoHeight; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(ortho_.scanLine(y));
        // Rows run from north to south and are measured at pixel centres: row 0 lies at (500 -
        // 0.5) * 0.05 = 24.975 m.
        const double north = (kOrthoHeight / 2.0 - y - 0.5) * kGsd;
        // The nearest grid row, so one distance test per pixel is enough. At 24.975 m this is
        // round(45.975 / 6) = 8, beyond the last row 7, and the grid check below rejects it.
        const double j = std::round((north - kFirstNorth) / kSpacing);
        for (int x = 0; x < kOrthoWidth; ++x) {
            const double east = (x + 0.5 - kOrthoWidth / 2.0) * kGsd;
            const double i = std::round((east - kFirstEast) / kSpacing);
            const bool onGrid = i >= 0 && i < kColumns && j >= 0 && j < kRows;
            const bool inDisc = onGrid && std::hypot(east - (kFirstEast + i * kSpacing),
                                                     north - (kFirstNorth + j * kSpacing)) <= kMarkerRadius;
            row[x] = inDisc ? qRgb(255, 255, 255) : textureAt(x, y);
        }
    }
}

// A transverse Mercator plane with its origin at the survey's centre, which lets east and north in
// metres go to cs2cs unchanged. Ten decimals of a degree are about a hundredth of a millimetre.
std::string SyntheticSurvey::projection() const
{
    char text[160];
    std::snprintf(text, sizeof text, "+proj=tmerc +lat_0=%.10f +lon_0=%.10f +k=1 +x_0=0 +y_0=0 +ellps=WGS84", lat_,
                  lng_);
    return text;
}

// Results keep the order of the points, and callers match them by index. The input file has a
// fixed name and is overwritten by each call. If the output cannot be parsed the list comes back
// short, so callers compare sizes before using it.
std::vector<SyntheticSurvey::Projected> SyntheticSurvey::project(const std::vector<Metres>& points,
                                                                 const std::string& target) const
{
    const std::string input = tempDir() + "/cs2cs-input.txt";
    std::ostringstream lines;
    lines.precision(12);
    for (const Metres& p : points)
        lines << p.east << ' ' << p.north << '\n';
    writeFile(input, lines.str());
    // The explicit format makes cs2cs print decimal degrees for a geographic target; its default
    // of degrees, minutes and seconds would stop the number parsing below.
    const CommandResult result =
        runCommand("cs2cs -f %.12f " + projection() + " +to " + target + " < '" + input + "'");
    std::vector<Projected> out;
    std::istringstream in(result.output);
    double x, y, z;
    while (in >> x >> y >> z)
        out.push_back({x, y});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(out.size(), points.size()) << result.output;
    return out;
}

QRgb SyntheticSurvey::groundColour(double east, double north) const
{
    // Converts to pixel-centre coordinates, the inverse of the constructor's formula: east 0 gives
    // 699.5, halfway between columns 699 and 700.
    const double px = east / kGsd + kOrthoWidth / 2.0 - 0.5;
    const double py = kOrthoHeight / 2.0 - north / kGsd - 0.5;
    const int x0 = int(std::floor(px)), y0 = int(std::floor(py));
    // The right and lower neighbours are read too, so both must be inside; ground beyond the
    // orthophoto is black.
    if (x0 < 0 || y0 < 0 || x0 + 1 >= kOrthoWidth || y0 + 1 >= kOrthoHeight)
        return qRgb(0, 0, 0);
    const double fx = px - x0, fy = py - y0;
    double channels[3] = {0, 0, 0};
    // Bilinear blend: the low bit of k picks the column and the high bit the row. The four weights
    // add up to 1, so a channel cannot exceed 255.
    for (int k = 0; k < 4; ++k) {
        const QRgb c = ortho_.pixel(x0 + (k & 1), y0 + (k >> 1));
        const double weight = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        channels[0] += qRed(c) * weight;
        channels[1] += qGreen(c) * weight;
        channels[2] += qBlue(c) * weight;
    }
    return qRgb(int(std::lround(channels[0])), int(std::lround(channels[1])), int(std::lround(channels[2])));
}

QImage SyntheticSurvey::render(const SurveyPhoto& photo) const
{
    const CameraAxes axes = axesOf(photo.pitch, photo.yaw, photo.roll);
    QImage picture(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    for (int v = 0; v < kPhotoHeight; ++v) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(v));
        for (int u = 0; u < kPhotoWidth; ++u) {
            // The ray through the pixel's centre; pixel u covers [u, u + 1).
            const Vec ray = axes.right * ((u + 0.5 - kPhotoWidth / 2.0) / kFocal) +
                            axes.down * ((v + 0.5 - kPhotoHeight / 2.0) / kFocal) + axes.sight;
            // A level or rising ray does not meet the ground; stopping here also keeps the
            // division below away from zero.
            if (ray.z >= -1e-9) {
                row[u] = qRgb(0, 0, 0);
                continue;
            }
            // Stretches the ray until it has dropped by the camera's height: with ray.z = -0.5 and
            // a height of 25 m, t is 50. The ray is not of unit length, so t is a factor and not a
            // distance.
            const double t = photo.height / -ray.z;
            row[u] = groundColour(photo.position.east + ray.x * t, photo.position.north + ray.y * t);
        }
    }
    return picture;
}

// Returns the files in the order of the photos, or an empty list when the projection, a picture or
// the tagging fails; files already written then stay in the folder.
std::vector<std::string> SyntheticSurvey::writePhotos(const std::vector<SurveyPhoto>& photos,
                                                      const std::string& folder) const
{
    std::vector<Metres> positions;
    for (const SurveyPhoto& photo : photos)
        positions.push_back(photo.position);
    const std::vector<Projected> wgs84 = project(positions, "+proj=longlat +datum=WGS84");
    if (wgs84.size() != photos.size())
        return {};

    std::vector<std::string> files;
    std::ostringstream arguments;
    // The default six significant digits would round a longitude such as 114.310123 to 114.31,
    // moving the photo by metres.
    arguments.precision(12);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const SurveyPhoto& photo = photos[i];
        // Counting from 100 keeps the numbers at three digits for up to 900 photos, so names sort
        // in flight order.
        const std::string file = folder + "/photo_" + std::to_string(100 + i) + ".jpg";
        const std::string packet = folder + "/photo_" + std::to_string(100 + i) + ".xmp";
        if (!render(photo).save(QString::fromStdString(file), "JPEG", 95))
            return {};
        std::ostringstream xmp;
        xmp.precision(12);
        xmp << "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
               "xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" drone-dji:GimbalPitchDegree=\""
            << photo.pitch << "\" drone-dji:GimbalYawDegree=\"" << photo.yaw << "\" drone-dji:GimbalRollDegree=\""
            << photo.roll << "\" drone-dji:RelativeAltitude=\"" << photo.height
            << "\"/></rdf:RDF></x:xmpmeta>\n";
        writeFile(packet, xmp.str());
        const double lng = wgs84[i].x, lat = wgs84[i].y;
        // The position tags hold magnitudes, with the sign carried by the reference letter: -30.5
        // becomes 30.5 and S. Altitude is absolute here, ground plus height, while the packet
        // holds the height alone. The closing -execute ends one photo's options, so a single
        // exiftool run tags them all.
        arguments << "-q\n-n\n-overwrite_original\n-Make=DJI\n-Model=FC6310\n"
                  << "-GPSLatitude=" << std::abs(lat) << "\n-GPSLatitudeRef=" << (lat < 0 ? "S" : "N") << '\n'
                  << "-GPSLongitude=" << std::abs(lng) << "\n-GPSLongitudeRef=" << (lng < 0 ? "W" : "E") << '\n'
                  << "-GPSAltitude=" << groundHeight_ + photo.height << "\n-GPSAltitudeRef=0\n"
                  << "-xmp<=" << packet << '\n'
                  << file << "\n-execute\n";
        files.push_back(file);
    }
    // Exiftool takes each line of this file as one argument, so spaces in paths need no quoting.
    const std::string argumentFile = folder + "/exiftool-arguments.txt";
    writeFile(argumentFile, arguments.str());
    if (runCommand("exiftool -@ '" + argumentFile + "'").exitCode != 0)
        return {};
    return files;
}

}  // namespace orvane::test
