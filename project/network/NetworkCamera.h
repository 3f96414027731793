#pragma once
// Which camera a received picture was taken with: a key made of the header's
// camera name and the picture size, and the calibration found for that key.

#include "framework/camera/Camera.h"

#include <QCoreApplication>
#include <QString>

#include <set>
#include <string>

namespace Tarnel {
class Config;
}

// "<name>_<width>_<height>" with every blank turned into '_'.
QString networkCameraKey(const std::string& cameraName, int width, int height);

// The cameras of a live stream's pictures, looked up by key. Calibrations
// are read only from the program's calibration folder; a camera without
// one is told once per key, in the program's own words.
class NetworkCameras {
    Q_DECLARE_TR_FUNCTIONS(NetworkCameras)

public:
    // The camera for `key`: from the dataset's own variables when they hold
    // "<key>.Paraments", else from "<key>.cam" in the calibration folder
    // ("MainWindow.CalibFolder", default "MainWindow.DataFolder" + "/calib";
    // none without a data folder, nor a folder given relative to the
    // working folder). A key with a slash names no file there. Without
    // parameters the camera is the invalid base kind.
    Tarnel::Camera lookup(Tarnel::Config& variables, const QString& key);

    // The absolute calibration folder, or empty; the wizard reads and
    // writes calibrations there too.
    static std::string calibrationFolder();

private:
    void tellMissing(const QString& key, const QString& reason);

    std::set<QString> missingTold_;
};
