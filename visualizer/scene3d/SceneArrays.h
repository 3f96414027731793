#pragma once
// What the 3D tab draws, as plain arrays built from the engine's map. Every
// array but the current links is relative to the scene's origin (the first
// frame's position), so that floats keep their precision for earth-centred
// coordinates.

#include "framework/camera/Camera.h"
#include "framework/geometry/Point.h"
#include "framework/geometry/SO3.h"
#include "visualizer/scene3d/NorthUp.h"

#include <array>
#include <vector>

using Point3f = Point3_<float>;
using Rgb8 = Point3_<unsigned char>;

// A frame's glyph: where it stands, where it looks, and how deep its frustum
// is drawn (a tenth of the frame's scale).
struct FramePose {
    Tarnel::SO3 rotation;
    Point3d translation;
    double glyphScale = 1;
};

struct SceneArrays {
    std::vector<Point3f> trajectory;  // frame positions, ascending frame id
    std::vector<Point3f> gpsTrack;    // earth-centred GPS fixes, same order
    std::vector<Point3f> connections; // two per line
    std::vector<Point3f> points;
    std::vector<Rgb8> colours;  // one per point
    std::vector<FramePose> framePoses;
};

// The rebuilt arrays with where they stand.
struct BuiltScene {
    SceneArrays arrays;
    Point3d origin;
    Point3d center;  // absolute
    double radius = 0;
    GroundAxes ground;
    // Where the newest frame looks; +z without frames.
    Point3d newestViewAxis{0, 0, 1};
};

// Where the scene is and where the home camera stands; absolute.
struct SceneView {
    Point3d center;
    double radius = 0;
    Tarnel::SO3 homeRotation;
    Point3d homePosition;
};

// How deep a frame's frustum is drawn: its glyph scale, but at least a
// twenty-fifth of the scene's radius, so that frames are seen as cameras
// when the whole scene is in view, whatever the engine's scale.
double frustumDepth(double glyphScale, double sceneRadius);

// The camera frustums are drawn with when the map gives none: 640 x 480
// pixels, focal lengths 500, principal point (320, 240).
Tarnel::Camera defaultSceneCamera();

// The unprojected directions (z = 1) of the image corners (0, 0),
// (width, 0), (0, height), (width, height).
std::array<Point3d, 4> cornerDirections(const Tarnel::Camera& camera);

// The corners of a frustum of the given depth in the pose's frame, in the
// order of cornerDirections.
std::array<Point3d, 4> frustumCorners(const std::array<Point3d, 4>& directions, const Tarnel::SO3& rotation,
                                      const Point3d& translation, double depth);
