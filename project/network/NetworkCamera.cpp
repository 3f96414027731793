#include "project/network/NetworkCamera.h"

#include "framework/config/Config.h"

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

Tarnel::Camera lookupNetworkCamera(Tarnel::Config& variables, const QString& key)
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
    Tarnel::Config& global = Tarnel::Config::Instance();
    const std::string folder =
        global.GetString("MainWindow.CalibFolder", global.GetString("MainWindow.DataFolder", "") + "/calib");
    Tarnel::Config calibration;
    calibration.ParseFile(folder + "/" + key.toLocal8Bit().toStdString() + ".cam");
    return Tarnel::Camera(ownParameters(calibration, name).value_or(VecParament<double>()));
}
