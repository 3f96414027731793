#pragma once

#include "sdk/EngineSettings.h"
#include "sdk/Mosaic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvanesdk {

// The most pixels an ortho image is shown with: a little more than the
// largest the mosaic exports (8192 a side). Held whole, with the tiles cut
// from it, such an image takes well under a gigabyte. A larger one is shown
// at a half, a quarter, ... of its resolution, whatever its size.
constexpr std::int64_t kMaxOrthoPixels = 8200LL * 8200LL;
// The most pixels read of an ortho that holds no reduced-resolution copy
// small enough (131072 a side): read in a few minutes, a stop answered at
// once. A few kilobytes of compressed TIFF can state far more.
constexpr std::int64_t kMaxReadOrthoPixels = 1LL << 34;

// A mosaic cut from an ortho image in Web Mercator and the world file beside
// it (the same name with ".tfw"), as the mosaic exports them, into tiles of
// the projection the settings name. Only TIFF is read, BigTIFF included,
// known by its signature. An image whose pixels are those of a zoom level
// and that has more than kMaxOrthoPixels (or the configured picture limit,
// when lower) is shown at the largest resolution 1/2^n that keeps within
// it: from the file's own reduced-resolution copy of that resolution when it
// has one, else reduced while it is read. An image of any other pixel size
// is resampled onto the nearest zoom level whose pixels, with those read for
// them, keep within that limit. It is decoded a strip or a tile at a time,
// and `stopped` is asked before every one of them and between the tiles
// cut, so that a stopping engine need not wait for a whole image. The log
// says at what resolution it is shown. Empty, with the reason in error,
// when either file cannot be read, the image can not be laid on the map
// (turned, in another projection as the ".prj" file beside it says, or
// beyond the map's edge) or `stopped` answered true.
SPtr<Mosaic> readOrtho(const std::string& path, const EngineSettings& settings, const std::shared_ptr<EngineLog>& log,
                       std::string& error, const std::function<bool()>& stopped);

}  // namespace orvanesdk
