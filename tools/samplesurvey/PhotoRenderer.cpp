#include "tools/samplesurvey/PhotoRenderer.h"

#include "tools/samplesurvey/Landscape.h"

#include <cmath>

namespace samplesurvey {

namespace {

struct Matrix {
    double m[3][3];

    Matrix operator*(const Matrix& o) const
    {
        Matrix r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    r.m[i][j] += m[i][k] * o.m[k][j];
        return r;
    }
};

// Turns vectors about the x or z axis by `degrees`, counter-clockwise seen
// from the axis' tip.
Matrix aboutX(double degrees)
{
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

Matrix aboutZ(double degrees)
{
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

const QRgb kSky = qRgb(190, 210, 235);

// The camera's axes in east-north-up: x points right in the picture, y down
// it, z along the line of sight.
struct CameraAxes {
    double right[3], down[3], sight[3];
};

CameraAxes cameraAxes(double pitch, double yaw, double roll)
{
    // A level camera looking north has x east, y down and z north: -90
    // degrees about east from the east-north-up axes. Pitching adds to that
    // turn, yaw turns clockwise about up, roll about the line of sight.
    const Matrix r = aboutZ(-yaw) * aboutX(pitch - 90) * aboutZ(roll);
    CameraAxes axes{};
    for (int i = 0; i < 3; ++i) {
        axes.right[i] = r.m[i][0];
        axes.down[i] = r.m[i][1];
        axes.sight[i] = r.m[i][2];
    }
    return axes;
}

}  // namespace

QImage renderPhoto(const Landscape& landscape, const SurveyCamera& camera, const Shot& shot)
{
    const CameraAxes axes = cameraAxes(shot.pitch, shot.yaw, shot.roll);
    QImage photo(camera.width, camera.height, QImage::Format_RGB32);
    for (int v = 0; v < camera.height; ++v) {
        QRgb* row = reinterpret_cast<QRgb*>(photo.scanLine(v));
        const double y = (v + 0.5 - camera.cy()) / camera.fy();
        for (int u = 0; u < camera.width; ++u) {
            const double x = (u + 0.5 - camera.cx()) / camera.fx();
            double ray[3];
            for (int i = 0; i < 3; ++i)
                ray[i] = axes.right[i] * x + axes.down[i] * y + axes.sight[i];
            if (ray[2] > -1e-6) {
                row[u] = kSky;
                continue;
            }
            const double t = shot.height / -ray[2];
            row[u] = landscape.colourAt(shot.east + ray[0] * t, shot.north + ray[1] * t);
        }
    }
    return photo;
}

}  // namespace samplesurvey
