#pragma once

#include "sdk/EngineSettings.h"
#include "sdk/Mosaic.h"

#include <string>

namespace orvanesdk {

// A mosaic cut from an ortho image and the world file beside it (the same
// name with ".tfw"), as the mosaic exports them. Empty, with the reason in
// error, when either cannot be read.
SPtr<Mosaic> readOrtho(const std::string& path, const EngineSettings& settings, std::string& error);

}  // namespace orvanesdk
