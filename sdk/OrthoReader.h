#pragma once

#include "sdk/EngineSettings.h"
#include "sdk/Mosaic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvanesdk {

// The most pixels an ortho image may have: a little more than the largest
// the mosaic exports (8192 a side). Decoded, with the tiles cut from it,
// such an image takes well under a gigabyte; a few kilobytes of compressed
// TIFF can state far more.
constexpr std::int64_t kMaxOrthoPixels = 8200LL * 8200LL;

// A mosaic cut from an ortho image in Web Mercator and the world file beside
// it (the same name with ".tfw"), as the mosaic exports them, into tiles of
// the projection the settings name. Only TIFF is read, known by its
// signature; it is decoded a strip or a tile at a time, and `stopped` is
// asked between them and between the tiles cut, so that a stopping engine
// need not wait for a whole image. Empty, with the reason in error, when
// either file cannot be read or `stopped` answered true.
SPtr<Mosaic> readOrtho(const std::string& path, const EngineSettings& settings, const std::shared_ptr<EngineLog>& log,
                       std::string& error, const std::function<bool()>& stopped);

}  // namespace orvanesdk
