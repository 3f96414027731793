#pragma once

#include "sdk/EngineSettings.h"
#include "sdk/Mosaic.h"

#include <memory>
#include <string>

namespace orvanesdk {

// A mosaic cut from an ortho image in Web Mercator and the world file beside
// it (the same name with ".tfw"), as the mosaic exports them, into tiles of
// the projection the settings name. Empty, with the reason in
// error, when either cannot be read.
SPtr<Mosaic> readOrtho(const std::string& path, const EngineSettings& settings, const std::shared_ptr<EngineLog>& log,
                       std::string& error);

}  // namespace orvanesdk
