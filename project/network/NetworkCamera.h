#pragma once
// Which camera a received picture was taken with: a key made of the header's
// camera name and the picture size, and the calibration found for that key.

#include "framework/camera/Camera.h"

#include <QString>

#include <string>

namespace Tarnel {
class Config;
}

// "<name>_<width>_<height>" with every blank turned into '_'.
QString networkCameraKey(const std::string& cameraName, int width, int height);

// The camera for `key`: from the dataset's own variables when they hold
// "<key>.Paraments", else from "<key>.cam" in the calibration folder
// ("MainWindow.CalibFolder", default "MainWindow.DataFolder" + "/calib").
// A key with a slash names no file there. Without parameters the camera is
// the invalid base kind.
Tarnel::Camera lookupNetworkCamera(Tarnel::Config& variables, const QString& key);
