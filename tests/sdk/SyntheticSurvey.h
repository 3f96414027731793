#pragma once
// A survey whose truth is known: a synthetic orthophoto georeferenced in a
// transverse Mercator of its own (5 cm pixels, white discs at known places on
// a textured ground), and drone photos cut from it by a pinhole camera at
// any attitude, written as JPEGs and tagged by exiftool as a DJI drone tags
// them. Coordinates between the orthophoto's frame, WGS-84 and Web Mercator
// come from PROJ's cs2cs, not from the code under test.

#include <QImage>

#include <string>
#include <vector>

namespace orvane::test {

struct Metres {
    double east = 0;
    double north = 0;
};

struct SurveyPhoto {
    Metres position;  // above the ground point, in the orthophoto's frame
    double height = 25;  // above the ground
    double pitch = -90, yaw = 0, roll = 0;  // degrees, as DJI gimbals give them
};

class SyntheticSurvey {
public:
    // The photos' pinhole camera: its size and its parameter list.
    static constexpr int kPhotoWidth = 480;
    static constexpr int kPhotoHeight = 360;
    static constexpr double kFocal = 400;
    static const char* cameraParameters();

    SyntheticSurvey(double lat, double lng, double groundHeight);

    // The orthophoto's own projection, as a PROJ definition.
    std::string projection() const;
    // The discs' centres.
    const std::vector<Metres>& markers() const { return markers_; }

    // Writes one JPEG per photo into the folder, tagged with its GPS
    // position, altitude, gimbal attitude and height above the take-off
    // ground, and returns their paths (empty when a tool failed).
    std::vector<std::string> writePhotos(const std::vector<SurveyPhoto>& photos, const std::string& folder) const;

    // Points of the orthophoto's frame in another projection (a PROJ
    // definition or an EPSG code); for EPSG:4326 x is the longitude.
    struct Projected {
        double x, y;
    };
    std::vector<Projected> project(const std::vector<Metres>& points, const std::string& target) const;

private:
    QImage render(const SurveyPhoto& photo) const;
    // Bilinear colour of the orthophoto at a point of its frame; black
    // outside.
    QRgb groundColour(double east, double north) const;

    double lat_, lng_, groundHeight_;
    QImage ortho_;
    std::vector<Metres> markers_;
};

}  // namespace orvane::test
