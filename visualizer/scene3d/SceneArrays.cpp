/*
 * Turns a camera's image corners into view directions once, so that frustumCorners can size, turn
 * and move the same four for each pose.
 */
#include "visualizer/scene3d/SceneArrays.h"

#include <algorithm>

double frustumDepth(double glyphScale, double sceneRadius)
{
    // With a radius of 50, a glyph scale of 0.1 is raised to 2, while one of 3 stays 3.
    return std::max(glyphScale, sceneRadius / 25);
}

Tarnel::Camera defaultSceneCamera()
{
    return Tarnel::Camera({640, 480, 500, 500, 320, 240});
}

std::array<Point3d, 4> cornerDirections(const Tarnel::Camera& camera)
{
    const double w = camera.width();
    const double h = camera.height();
    return {camera.unproject({0, 0}), camera.unproject({w, 0}), camera.unproject({0, h}), camera.unproject({w, h})};
}

std::array<Point3d, 4> frustumCorners(const std::array<Point3d, 4>& directions, const Tarnel::SO3& rotation,
                                      const Point3d& translation, double depth)
{
    std::array<Point3d, 4> corners;
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i] = rotation * (directions[i] * depth) + translation;
    return corners;
}
