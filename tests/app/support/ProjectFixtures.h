#pragma once
// Projects on disk for the window's tests, made the way the program makes
// them: a project object filled and saved to its folder.

#include "project/frame/GpsAttitudeVector.h"

#include <string>
#include <vector>

namespace orvane::test {

// An image project "<folder>/<name>.orv" with one small JPEG per record,
// the frames carrying the records as they are. Fails the test on error.
std::string makeImageProject(const std::string& folder, const std::string& name,
                             const std::vector<GpsAttitudeVector>& records);

// An image project of photos tagged by exiftool as a DJI drone tags them: a
// nadir track northwards, 100 m above the ground, which the stand-in engine
// maps. Empty, with the test skipped, without exiftool.
std::string makeSurveyProject(const std::string& folder, const std::string& name, int photos);

// A live project whose peer is at 127.0.0.1:`port`; without a port, at one
// where nobody listens.
std::string makeLiveProject(const std::string& folder, const std::string& name, unsigned port = 0);

}  // namespace orvane::test
