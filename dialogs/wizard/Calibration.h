#pragma once
// Camera calibration files: one configuration file per camera in the
// calibration folder, "<camera>.cam", assigning the camera's parameter list
// to "<camera>.Paraments". The calibration program writes them.

#include "framework/camera/Camera.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The program's calibration folder, as live cameras find it: absolute, or
// empty when there is none (no data folder and no "MainWindow.CalibFolder").
std::string calibrationFolder();

// A camera name as a calibration file's base name. Names come from image
// tags, so '/' and blanks become '_' and ".." is broken up: the file stays
// inside the calibration folder.
std::string calibrationName(const std::string& cameraName);

// "MainWindow Calibrator" with the folder and the file to write as two
// quoted arguments ("Folder2SaveHint=..." and "FileName2Save=<name>.cam"),
// which QProcess::splitCommand gives back whole whatever they contain, and
// the photos' picture size ("ImageWidth=<w>" and "ImageHeight=<h>"), for
// which the calibration is made.
std::string calibrationCommand(const std::string& folder, const std::string& cameraName, int width, int height);

// Adds the cameras of the folder's ".cam" files (in case-blind name order)
// under their file's base name, for names that hold no valid camera yet.
// Files whose list has neither 6 nor 11 numbers still add their name, with
// an invalid camera.
void readCalibrationFiles(const std::string& folder, std::map<std::string, Tarnel::Camera>& cameras);

// The ".cam" files of a folder with their size and time of change, taken
// before and after a run of the calibration program to tell what it wrote.
using CalibrationStamps = std::map<std::string, std::pair<std::int64_t, std::int64_t>>;
CalibrationStamps calibrationStamps(const std::string& folder);

// The files of `after` that are new or changed since `before`, in name order.
std::vector<std::string> changedCalibrations(const CalibrationStamps& before, const CalibrationStamps& after);
