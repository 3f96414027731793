#pragma once
// Where north and the sky are in the engine's world, and a camera rotation
// that shows the ground with north up, as the 2D map does.

#include "framework/geometry/Point.h"
#include "framework/geometry/SO3.h"

#include <optional>

// Unit vectors of the world at the scene.
struct GroundAxes {
    Point3d up{0, 0, 1};
    Point3d north{0, 1, 0};
};

// An engine places frames either in earth-centred coordinates (a GPS
// position some 6400 km from the earth's centre) or in a local east-north-up
// frame; `gps` is the absolute GPS position of a frame of the scene, when
// one has it. Without one the local frame is taken.
GroundAxes groundAxesAt(const std::optional<Point3d>& gps);

// A camera of the engine's convention (x right, y down, z along the line of
// sight) looking along `viewAxis` when that looks down on the ground, else
// straight down, turned so that north is up in the picture.
Tarnel::SO3 northUpView(const Point3d& viewAxis, const GroundAxes& ground);
