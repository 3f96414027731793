#include "project/network/NetworkCamera.h"

#include "framework/config/Config.h"
#include "project/frame/OrvaneLog.h"

#include <QFileInfo>

#include <optional>

namespace {

// The parameter list of a store's own text. Number lists are otherwise
// shared by name across all stores: a calibration file missing at the first
// look would leave an empty list that hides the file once it is written.
std::optional<VecParament<double>> ownParameters(Tarnel::Config& store, const std::string& name)
{
    const std::optional<std::string> text = store.Text(name);
    if (!text)
        return std::nullopt;
    return VecParament<double>(*text);
}

}  // namespace

QString networkCameraKey(const std::string& cameraName, int width, int height)
{
    return QString("%1_%2_%3")
        .arg(QString::fromLocal8Bit(cameraName.data(), int(cameraName.size())))
        .arg(width)
        .arg(height)
        .replace(' ', '_');
}

Tarnel::Camera NetworkCameras::lookup(Tarnel::Config& variables, const QString& key)
{
    const std::string name = key.toLocal8Bit().toStdString() + ".Paraments";
    if (variables.Exist(name)) {
        if (const auto parameters = ownParameters(variables, name))
            return Tarnel::Camera(*parameters);
        // A name held as a pointer only (set by a caller, not by a file)
        // has no text: its list is the shared one.
        return Tarnel::Camera(variables.GetVar(name, VecParament<double>()));
    }
    // The camera name comes from the peer: a key holding a slash would name
    // a file outside the calibration folder.
    if (key.contains('/'))
        return Tarnel::Camera(VecParament<double>());
    const std::string folder = calibrationFolder();
    if (folder.empty()) {
        tellMissing(key, tr("no calibration folder is set (MainWindow.CalibFolder, or the data folder's calib)"));
        return Tarnel::Camera(VecParament<double>());
    }
    const std::string file = folder + "/" + key.toLocal8Bit().toStdString() + ".cam";
    Tarnel::Config calibration;
    // A file that is there but cannot be read is told by the parser.
    if (!calibration.ParseFileIfPresent(file) && !QFileInfo::exists(QString::fromLocal8Bit(file.c_str())))
        tellMissing(key, tr("%1 does not exist").arg(QString::fromLocal8Bit(file.c_str())));
    return Tarnel::Camera(ownParameters(calibration, name).value_or(VecParament<double>()));
}

std::string NetworkCameras::calibrationFolder()
{
    Tarnel::Config& global = Tarnel::Config::Instance();
    std::string folder = global.Text("MainWindow.CalibFolder").value_or(std::string());
    if (folder.empty()) {
        const std::string data = global.GetString("MainWindow.DataFolder", "");
        folder = global.GetString("MainWindow.CalibFolder", data.empty() ? std::string() : data + "/calib");
    }
    // Relative to the working folder, or the root's "/calib" of a missing
    // data folder: no folder of the program's.
    if (folder.empty() || folder.front() != '/')
        return std::string();
    return folder;
}

void NetworkCameras::tellMissing(const QString& key, const QString& reason)
{
    if (!missingTold_.insert(key).second)
        return;
    orvaneLog().stream << tr("No calibration for the live camera %1: %2. Its frames carry no camera model.")
                              .arg(key, reason)
                              .toUtf8()
                              .constData();
}
