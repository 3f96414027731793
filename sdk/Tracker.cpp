#include "sdk/Tracker.h"

#include "framework/core/GEvent.h"
#include "sdk/EngineFrame.h"

#include <cmath>

namespace orvanesdk {
namespace {

constexpr int kPointColumns = 16;
constexpr int kPointRows = 12;

}  // namespace

Tarnel::Camera pinholeFor(const Tarnel::Camera& calibration, int width, int height)
{
    if (calibration.isValid() && calibration.parameters().size() >= 6) {
        std::vector<double> p = calibration.parameters();
        if (p[2] < 1 && p[3] < 1) {  // relative intrinsics
            p[2] *= p[0];
            p[4] *= p[0];
            p[3] *= p[1];
            p[5] *= p[1];
        }
        const double sx = width > 0 ? width / p[0] : 1;
        const double sy = height > 0 ? height / p[1] : 1;
        return Tarnel::Camera({p[0] * sx, p[1] * sy, p[2] * sx, p[3] * sy, p[4] * sx, p[5] * sy});
    }
    if (width <= 0 || height <= 0) {
        width = 640;
        height = 480;
    }
    const double f = width / (2 * std::tan(35 * M_PI / 180));
    return Tarnel::Camera({double(width), double(height), f, f, width / 2.0, height / 2.0});
}

Tracker::Tracker(const EngineSettings& settings)
    : map_(std::make_shared<EngineMap>()),
      mosaic_(std::make_shared<Mosaic>(settings.coordinate, settings.minZoom, settings.maxZoom))
{
}

FramePlacement Tracker::place(Tarnel::MapFrame& frame)
{
    FramePlacement placed;
    placed.id = frame._id;
    placed.timestamp = frame._timestamp;
    placed.image = frame.image(0, 0);
    placed.camera = pinholeFor(frame.camera(0), placed.image.cols, placed.image.rows);

    Point3d lonLatAlt;
    if (!frame.lonLatAlt(lonLatAlt, 0))
        return placed;
    placed.fix = Geodetic{lonLatAlt.y, lonLatAlt.x, lonLatAlt.z};
    Point2d height;
    if (frame.height(height, 0)) {
        placed.height = height.x;
        if (!groundHeight_)
            groundHeight_ = placed.fix->height - height.x;
    } else if (groundHeight_) {
        placed.height = placed.fix->height - *groundHeight_;
    }
    if (!local_)
        local_.emplace(*placed.fix);
    Point3d pitchYawRoll;
    placed.pose.rotation = nadirRotation(frame.pitchYawRoll(pitchYawRoll, 0) ? pitchYawRoll.y : 0);
    placed.pose.translation = local_->toEnu(*placed.fix);
    return placed;
}

std::vector<SPtr<EnginePoint>> Tracker::groundPoints(const FramePlacement& frame) const
{
    std::vector<SPtr<EnginePoint>> points;
    const PixelSampler sampler(frame.image);
    for (int j = 0; j < kPointRows; ++j) {
        for (int i = 0; i < kPointColumns; ++i) {
            const double u = (i + 0.5) * frame.camera.width() / kPointColumns;
            const double v = (j + 0.5) * frame.camera.height() / kPointRows;
            const Point3d ray = frame.pose.rotation * frame.camera.unproject({u, v});
            const auto colour = sampler.at(u, v);
            if (!(ray.z < -1e-3) || !colour)
                continue;
            const Point3d ground = frame.pose.translation + ray * (-*frame.height / ray.z);
            points.push_back(std::make_shared<EnginePoint>(ground, *colour, frame.id, j * kPointColumns + i));
        }
    }
    return points;
}

std::vector<SPtr<Tarnel::GObject>> Tracker::process(Tarnel::MapFrame& frame, std::string& note)
{
    const FramePlacement placed = place(frame);
    const auto link = std::make_shared<Tarnel::FrameConnection>();
    auto current = std::make_shared<EngineFrame>("CurrentFrame", placed, previousId_, link);
    auto kept = std::make_shared<EngineFrame>("KeyFrame", placed, previousId_, link);
    previousId_ = placed.id;

    map_->addFrame(kept);
    if (!placed.fix)
        note = "Frame " + std::to_string(placed.id) + " has no GPS fix; it is not placed.";
    else if (!placed.onGround())
        note = "Frame " + std::to_string(placed.id) + " has no height above the ground; it is not draped.";
    else if (!PixelSampler(placed.image).usable())
        note = "Frame " + std::to_string(placed.id) + " has no picture the engine can read; it is not draped.";
    else {
        map_->addPoints(groundPoints(placed));
        if (!mosaic_->drape(placed, *local_))
            note = "Frame " + std::to_string(placed.id) + " does not look down on the ground; it is not draped.";
    }
    return {current, kept, std::make_shared<Tarnel::CurrentFrameEvent>(current), map_, mosaic_};
}

}  // namespace orvanesdk
