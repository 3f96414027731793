#pragma once
// One run's picture of the world, built frame by frame on the engine's worker
// thread: frames placed from their GPS fixes in east-north-up metres from the
// first fix, turned by their camera attitude (straight down without one) over
// flat ground, a coarse cloud of coloured ground points and the mosaic.

#include "framework/core/MapFrame.h"
#include "sdk/EngineLog.h"
#include "sdk/EngineMap.h"
#include "sdk/EngineSettings.h"
#include "sdk/FramePlacement.h"
#include "sdk/GroundCells.h"
#include "sdk/KeptPictures.h"
#include "sdk/Mosaic.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvanesdk {

class Tracker {
public:
    Tracker(const EngineSettings& settings, std::shared_ptr<EngineLog> log);

    // Whether a frame was placed on the map, or why not.
    enum class Outcome { Mapped, NoPosition, NotMapped };
    struct Processed {
        // In the order they are handed out: the current frame, the frame as
        // kept in the map, the current-frame event, the map and the mosaic.
        std::vector<SPtr<Tarnel::GObject>> results;
        Outcome outcome;
    };

    // One frame; what went wrong, if anything, is logged.
    Processed process(Tarnel::MapFrame& frame);

private:
    FramePlacement place(Tarnel::MapFrame& frame);
    // The camera the frame is placed with; a frame without a usable
    // calibration gets an assumed one, said once per camera.
    Tarnel::Camera cameraOf(Tarnel::MapFrame& frame, const Tarnel::GImage& image);
    // The camera equal to `made` that earlier frames hold, if one is still
    // remembered, so that a flight's frames share one model instead of
    // keeping one each; else `made`, remembered from now on.
    Tarnel::Camera shared(const Tarnel::Camera& made);
    void drape(const FramePlacement& placed);
    // The frame's samples of ground no point of the cloud lies on yet.
    std::vector<SPtr<EnginePoint>> groundPoints(const FramePlacement& frame);

    std::optional<LocalFrame> local_;
    // Ellipsoid height of the take-off ground, from the first frame that
    // tells its height above it.
    std::optional<double> groundHeight_;
    std::optional<std::uint64_t> previousId_;
    SPtr<EngineMap> map_;
    SPtr<Mosaic> mosaic_;
    KeptPictures keptPictures_;
    // Sized by the first frame that samples the ground: half the distance
    // between two of its neighbouring samples.
    std::optional<GroundCells> cells_;
    std::shared_ptr<EngineLog> log_;
    // Cameras already said to have no calibration, by description and size.
    std::set<std::string> uncalibrated_;
    // The cameras made last, for shared(): the placement's and the kept
    // picture's of a camera or two.
    std::array<Tarnel::Camera, 4> recentCameras_;
    std::size_t nextCamera_ = 0;
    // The coarsest level a frame had to be painted at, once said.
    int coarsestSaid_;
};

// A pinhole camera for a picture of width x height pixels: the frame's own
// calibration, scaled to the picture, when it has a valid one; else one with
// a 70-degree horizontal field of view (kAssumedFieldOfView).
constexpr double kAssumedFieldOfView = 70;
Tarnel::Camera pinholeFor(const Tarnel::Camera& calibration, int width, int height);

}  // namespace orvanesdk
