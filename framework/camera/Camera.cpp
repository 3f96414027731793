/*
 * Turns a plain list of numbers into a camera model chosen by the list's length alone. Both
 * constructors fill impl_ with a model, which is why the forwarding methods can use it without a
 * null test.
 */
#include "framework/camera/Camera.h"

#include "framework/camera/CameraATAN.h"
#include "framework/camera/CameraIdeal.h"
#include "framework/camera/CameraOpenCV.h"
#include "framework/camera/CameraPinhole.h"

namespace Tarnel {

namespace {

// Values are not judged here: seven numbers with a zero fx still give an ATAN model, and its
// isValid answers false.
std::shared_ptr<CameraImpl> makeModel(const std::vector<double>& p)
{
    switch (p.size()) {
    case 2:
        return std::make_shared<CameraIdeal>(truncateToInt(p[0]), truncateToInt(p[1]));
    case 6:
        return std::make_shared<CameraPinhole>(truncateToInt(p[0]), truncateToInt(p[1]), p[2], p[3], p[4],
                                               p[5]);
    case 7:
        return std::make_shared<CameraATAN>(truncateToInt(p[0]), truncateToInt(p[1]), p[2], p[3], p[4], p[5],
                                            p[6]);
    case 11:
        return std::make_shared<CameraOpenCV>(truncateToInt(p[0]), truncateToInt(p[1]), p[2], p[3], p[4], p[5],
                                              p[6], p[7], p[8], p[9], p[10]);
    // A list of, say, 8 numbers ends here and gives a camera that is never valid.
    default:
        return std::make_shared<CameraImpl>();
    }
}

}  // namespace

Camera::Camera() : impl_(std::make_shared<CameraImpl>()) {}

Camera::Camera(const std::vector<double>& parameters) : impl_(makeModel(parameters)) {}

}  // namespace Tarnel
