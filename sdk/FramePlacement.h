#pragma once
// What the engine learns about one incoming frame before it builds results.

#include "framework/camera/Camera.h"
#include "framework/geometry/SIM3.h"
#include "framework/image/GImage.h"
#include "sdk/Geodesy.h"

#include <cstdint>
#include <optional>

namespace orvanesdk {

struct FramePlacement {
    std::uint64_t id = 0;
    double timestamp = 0;
    // Camera in the east-north-up frame; identity without a fix.
    Tarnel::SIM3 pose;
    // A pinhole camera matching the size of image.
    Tarnel::Camera camera;
    Tarnel::GImage image;
    std::optional<Geodetic> fix;
    // Height above the take-off ground, when known.
    std::optional<double> height;

    // The ground lies this far below the camera; only when both the fix and
    // the height are known can the frame be draped on the ground.
    bool onGround() const { return fix && height && *height > 0.5; }
};

// Looking straight down, the top of the picture towards yawDegrees
// (clockwise from north): camera x to the right of that heading, camera y
// against it, camera z down.
Tarnel::SO3 nadirRotation(double yawDegrees);

}  // namespace orvanesdk
