#pragma once
// What the engine learns about one incoming frame before it builds results.

#include "framework/camera/Camera.h"
#include "framework/geometry/SIM3.h"
#include "framework/image/GImage.h"
#include "sdk/Geodesy.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvanesdk {

struct FramePlacement {
    std::uint64_t id = 0;
    double timestamp = 0;
    // Camera in the east-north-up frame; identity without a fix.
    Tarnel::SIM3 pose;
    // A pinhole camera matching the size of image.
    Tarnel::Camera camera;
    Tarnel::GImage image;
    // The picture's file (local 8-bit encoding); empty for a picture that
    // came without one, such as a live frame's.
    std::string imagePath;
    std::optional<Geodetic> fix;
    // Height above the take-off ground, when known.
    std::optional<double> height;

    // The ground lies this far below the camera; only when both the fix and
    // the height are known can the frame be draped on the ground.
    bool onGround() const { return fix && height && *height > 0.5; }
};

// The camera's rotation into east-north-up from its attitude in degrees, as
// the drones' gimbals give it: yaw clockwise from north, then pitch up from
// the horizon (-90 looks straight down), then roll about the line of sight
// (the right side of the picture down). Camera x points to the right of the
// picture, y down it, z along the line of sight. Pitch -90, yaw 0 and roll 0
// look straight down with the top of the picture to the north.
Tarnel::SO3 cameraRotation(double pitch, double yaw, double roll);

}  // namespace orvanesdk
