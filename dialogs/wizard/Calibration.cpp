/*
 * Links camera names to calibration files: it makes the file name and the command line for the
 * calibration program, reads the files back into cameras, and compares two listings of the folder.
 * Reading and writing meet only if both use calibrationName, because a camera is looked up by its
 * file's base name.
 */
#include "dialogs/wizard/Calibration.h"

#include "framework/config/Config.h"
#include "project/network/NetworkCamera.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cctype>
#include <mutex>

namespace {

// splitCommand takes three quotes inside a quoted argument as one quote.
std::string quotedArgument(const std::string& text)
{
    // The text a"b becomes "a"""b", which splits back into a"b.
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The parameter list as the file's own text, so nothing of a stranger's
// file reaches the process-wide tables.
VecParament<double> listOf(Tarnel::Config& store, const std::string& name)
{
    // The text table is shared state of the store, so it is read under the store's own mutex. A
    // name without an entry gives an empty list, which the caller's size check turns down.
    std::lock_guard<std::mutex> lock(store.dataMutex);
    const auto found = store.textTable.find(name);
    return found == store.textTable.end() ? VecParament<double>() : VecParament<double>(found->second);
}

}  // namespace

std::string calibrationFolder()
{
    return NetworkCameras::calibrationFolder();
}

std::string calibrationName(const std::string& cameraName)
{
    std::string name;
    for (char c : cameraName)
        name += c == '/' || std::isspace(static_cast<unsigned char>(c)) ? '_' : c;
    // Each pass replaces the first dot of a pair and searches again, so longer runs are broken up
    // too: "a...b" becomes "a_..b" and then "a__.b". Each pass removes one dot, so the loop ends.
    for (size_t dots = name.find(".."); dots != std::string::npos; dots = name.find(".."))
        name[dots] = '_';
    return name;
}

std::string calibrationCommand(const std::string& folder, const std::string& cameraName, int width, int height)
{
    return "MainWindow Calibrator " + quotedArgument("Folder2SaveHint=" + folder) + " " +
           quotedArgument("FileName2Save=" + calibrationName(cameraName) + ".cam") +
           " ImageWidth=" + std::to_string(width) + " ImageHeight=" + std::to_string(height);
}

namespace {

QFileInfoList calibrationFiles(const std::string& folder)
{
    // No folder of the program's: an empty path would list the working folder.
    if (folder.empty())
        return {};
    return QDir(QString::fromLocal8Bit(folder.c_str()), "*.cam", QDir::Name | QDir::IgnoreCase, QDir::Files)
        .entryInfoList();
}

}  // namespace

void readCalibrationFiles(const std::string& folder, std::map<std::string, Tarnel::Camera>& cameras)
{
    for (const QFileInfo& file : calibrationFiles(folder)) {
        // The folder's name filter ignores case, so "X.CAM" is listed as well; only the lower-case
        // suffix is taken.
        if (file.suffix() != "cam")
            continue;
        const std::string name = file.completeBaseName().toLocal8Bit().toStdString();
        // The lookup adds the name with an invalid camera if it is new. A camera that is already
        // valid is kept, so the caller's entries win over the files.
        Tarnel::Camera& known = cameras[name];
        if (known.isValid())
            continue;
        // A store of its own for each file, so the assignments of one file are not seen when the
        // next is read.
        Tarnel::Config store;
        store.ParseFile(file.filePath().toLocal8Bit().toStdString());
        const VecParament<double> parameters = listOf(store, name + ".Paraments");
        if (parameters.size() == 6 || parameters.size() == 11)
            known = Tarnel::Camera(parameters);
    }
}

CalibrationStamps calibrationStamps(const std::string& folder)
{
    CalibrationStamps stamps;
    for (const QFileInfo& file : calibrationFiles(folder)) {
        if (file.suffix() == "cam")
            stamps[file.fileName().toLocal8Bit().toStdString()] = {
                file.size(), file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch()};
    }
    return stamps;
}

std::vector<std::string> changedCalibrations(const CalibrationStamps& before, const CalibrationStamps& after)
{
    std::vector<std::string> changed;
    // Files that are gone from `after` are not reported. The map's order gives the name order.
    for (const auto& [name, stamp] : after) {
        const auto earlier = before.find(name);
        if (earlier == before.end() || earlier->second != stamp)
            changed.push_back(name);
    }
    return changed;
}
