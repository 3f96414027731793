#pragma once
// Camera calibration files: one configuration file per camera in the
// calibration folder, "<camera>.cam", assigning the camera's parameter list
// to "<camera>.Paraments". The calibration program writes them.

#include "framework/camera/Camera.h"

#include <map>
#include <string>

// "MainWindow.CalibFolder", by default "MainWindow.DataFolder" + "/calib".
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
