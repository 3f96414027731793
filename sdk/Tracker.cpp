/*
 * Turns each frame into a camera pose, a few coloured ground points and painted mosaic tiles.
 * process() drives the rest: place() comes first, and groundPoints() and drape() run only when the
 * placement has a fix, a height and a readable picture. The local origin, ground height, cell size
 * and previous id carry over from frame to frame without a lock, so frames must come one at a time
 * and in order.
 */
#include "sdk/Tracker.h"

#include "framework/core/GEvent.h"
#include "sdk/EngineFrame.h"
#include "sdk/FeatureGrid.h"

#include <cmath>

namespace orvanesdk {
namespace {

// The parameters run width, height, two focal lengths, then the two centre coordinates.
// pinholeFor() reads indexes 0 to 5, so a shorter list must be turned away here.
bool calibrated(const Tarnel::Camera& camera)
{
    return camera.isValid() && camera.parameters().size() >= 6;
}

}  // namespace

Tarnel::Camera pinholeFor(const Tarnel::Camera& calibration, int width, int height)
{
    if (calibrated(calibration)) {
        std::vector<double> p = calibration.parameters();
        // Focal lengths below 1 are fractions of the calibrated size and must become pixels before
        // the scaling below. With width 4000, a focal length of 0.8 becomes 3200 and a centre of
        // 0.5 becomes 2000.
        if (p[2] < 1 && p[3] < 1) {  // relative intrinsics
            p[2] *= p[0];
            p[4] *= p[0];
            p[3] *= p[1];
            p[5] *= p[1];
        }
        // A calibration 4000 wide used on a picture 1000 wide gives sx 0.25, so a focal length of
        // 3200 becomes 800. Without a picture size the factor is 1 and the calibrated size stays.
        const double sx = width > 0 ? width / p[0] : 1;
        const double sy = height > 0 ? height / p[1] : 1;
        return Tarnel::Camera({p[0] * sx, p[1] * sy, p[2] * sx, p[3] * sy, p[4] * sx, p[5] * sy});
    }
    if (width <= 0 || height <= 0) {
        width = 640;
        height = 480;
    }
    // Half the width over the tangent of half the angle: 640 pixels at 70 degrees give about 457.
    // Both axes use it, which assumes square pixels.
    const double f = width / (2 * std::tan(kAssumedFieldOfView / 2 * M_PI / 180));
    return Tarnel::Camera({double(width), double(height), f, f, width / 2.0, height / 2.0});
}

// The cast widens cacheMB before the shift turns megabytes into bytes. mosaic_ is declared before
// log_, so it copies log before log_ moves it away.
Tracker::Tracker(const EngineSettings& settings, std::shared_ptr<EngineLog> log)
    : map_(std::make_shared<EngineMap>()),
      mosaic_(std::make_shared<Mosaic>(settings.coordinate, settings.minZoom, settings.maxZoom,
                                       TileStorage{settings.cacheFolder,
                                                   std::size_t(settings.cacheMB) << 20, log})),
      log_(std::move(log)), coarsestSaid_(settings.maxZoom)
{
}

Tarnel::Camera Tracker::cameraOf(Tarnel::MapFrame& frame, const Tarnel::GImage& image)
{
    const Tarnel::Camera calibration = frame.camera(0);
    if (!calibrated(calibration)) {
        const std::string size = std::to_string(image.cols) + "x" + std::to_string(image.rows);
        // insert() reports true only for a new key, which limits the message to one for each pair
        // of camera description and picture size.
        if (uncalibrated_.insert(calibration.info() + "\n" + size).second)
            log_->write("Frame " + std::to_string(frame._id) + " has no camera calibration; its " + size +
                       " pictures, and those of every frame with the same camera, are placed with an assumed " +
                       std::to_string(int(kAssumedFieldOfView)) + "-degree horizontal field of view.");
    }
    return shared(pinholeFor(calibration, image.cols, image.rows));
}

Tarnel::Camera Tracker::shared(const Tarnel::Camera& made)
{
    const std::vector<double> parameters = made.parameters();
    for (const Tarnel::Camera& known : recentCameras_)
        if (known.type() == made.type() && known.parameters() == parameters)
            return known;
    // The slots are overwritten in turn: a fifth distinct camera replaces the first.
    recentCameras_[nextCamera_++ % recentCameras_.size()] = made;
    return made;
}

FramePlacement Tracker::place(Tarnel::MapFrame& frame)
{
    FramePlacement placed;
    placed.id = frame._id;
    placed.timestamp = frame._timestamp;
    placed.image = frame.image(0, 0);
    placed.camera = cameraOf(frame, placed.image);
    frame.call("GetImagePath", &placed.imagePath);

    Point3d lonLatAlt;
    // Without a fix the pose and height stay unset, and neither the origin nor the ground height
    // is touched.
    if (!frame.lonLatAlt(lonLatAlt, 0))
        return placed;
    // The point carries longitude in x and latitude in y, while Geodetic takes latitude first.
    placed.fix = Geodetic{lonLatAlt.y, lonLatAlt.x, lonLatAlt.z};
    Point2d height;
    // A fix at 520 m that reports 100 m above ground sets the ground at 420 m; a later fix at 530
    // m without a height then gets 110 m. Frames before the first reported height get none.
    if (frame.height(height, 0)) {
        placed.height = height.x;
        if (!groundHeight_)
            groundHeight_ = placed.fix->height - height.x;
    } else if (groundHeight_) {
        placed.height = placed.fix->height - *groundHeight_;
    }
    // The first fix stays the origin for the whole run, since moving it would shift later poses
    // against earlier ones.
    if (!local_)
        local_.emplace(*placed.fix);
    Point3d pitchYawRoll(-90, 0, 0);
    frame.pitchYawRoll(pitchYawRoll, 0);
    placed.pose.rotation = cameraRotation(pitchYawRoll.x, pitchYawRoll.y, pitchYawRoll.z);
    placed.pose.translation = local_->toEnu(*placed.fix);
    return placed;
}

std::vector<SPtr<EnginePoint>> Tracker::groundPoints(const FramePlacement& frame)
{
    // Follows the pixel's ray down to flat ground; the frame must have a height, as it is
    // dereferenced unchecked. At 100 m with ray.z at -0.5, the ray is stretched by 200 and ends
    // 100 m below the camera. Level or rising rays are refused, because they would divide by
    // nearly zero or meet the plane behind the camera.
    const auto groundOf = [&frame](int feature) -> std::optional<Point3d> {
        const Point2d pixel = featurePixelOf(feature, frame.camera.width(), frame.camera.height());
        const Point3d ray = frame.pose.rotation * frame.camera.unproject(pixel);
        if (!(ray.z < -1e-3))
            return std::nullopt;
        return frame.pose.translation + ray * (-*frame.height / ray.z);
    };
    if (!cells_) {
        // If either sample misses the ground, cells_ stays empty, this frame's points go unthinned
        // and the next frame tries again.
        const auto a = groundOf(0), b = groundOf(1);
        if (a && b) {
            const Point3d d = *b - *a;
            cells_.emplace(0.5 * std::sqrt(d.x * d.x + d.y * d.y));
        }
    }
    std::vector<SPtr<EnginePoint>> points;
    const PixelSampler sampler(frame.image);
    for (int feature = 0; feature < kFeatureCount; ++feature) {
        const Point2d pixel = featurePixelOf(feature, frame.camera.width(), frame.camera.height());
        const auto ground = groundOf(feature);
        const auto colour = sampler.at(pixel.x, pixel.y);
        // take() comes last, so a sample without ground or colour never reaches the cells.
        if (ground && colour && (!cells_ || cells_->take(*ground)))
            points.push_back(std::make_shared<EnginePoint>(*ground, *colour, frame.id, feature));
    }
    return points;
}

// Dereferences local_, so a frame with a fix must have gone through place() before.
void Tracker::drape(const FramePlacement& placed)
{
    const std::string frame = "Frame " + std::to_string(placed.id);
    const DrapeResult result = mosaic_->drape(placed, *local_);
    switch (result.outcome) {
    case DrapeResult::NoGround:
        log_->write(frame + " does not look down on the ground: a corner of its picture looks at or above the "
                           "horizon; it is not draped.");
        break;
    case DrapeResult::TooWide:
        log_->write(frame + " is not draped: its footprint reaches " + std::to_string(std::lround(result.reachMetres)) +
                   " m from the point below the camera, more than " + std::to_string(Mosaic::kMaxDrapeTiles) +
                   " tiles even at zoom " + std::to_string(result.zoom) + ".");
        break;
    case DrapeResult::Draped:
        // Only a new coarsest level is reported: with a maximum of 20, a frame at 18 is logged,
        // later ones at 19 or 18 are not, and one at 17 is.
        if (result.zoom < coarsestSaid_) {
            coarsestSaid_ = result.zoom;
            log_->write(frame + " is painted at zoom " + std::to_string(result.zoom) + ", not " +
                       std::to_string(mosaic_->maxZoomLevel()) + ": its footprint takes more than " +
                       std::to_string(Mosaic::kMaxDrapeTiles) + " tiles at finer levels. Ortho images are exported "
                       "at this level or coarser.");
        }
        break;
    }
}

Tracker::Processed Tracker::process(Tarnel::MapFrame& frame)
{
    const FramePlacement placed = place(frame);
    const std::string name = "Frame " + std::to_string(placed.id);
    Outcome outcome = Outcome::NotMapped;
    if (!placed.fix) {
        log_->write(name + " has no GPS fix; it is not placed.");
        outcome = Outcome::NoPosition;
    } else if (!placed.onGround()) {
        log_->write(name + " has no height above the ground; it is not draped.");
    } else if (!PixelSampler(placed.image).usable()) {
        log_->write(name + " has no picture the engine can read; it is not draped.");
    } else {
        outcome = Outcome::Mapped;
    }
    const bool mapped = outcome == Outcome::Mapped;

    // A live frame that sees ground points keeps a small copy of its
    // picture for a while, and describes that copy: its camera is scaled to
    // it, and so are the pixels it gives of what it sees.
    const Tarnel::GImage kept = mapped && placed.imagePath.empty() ? keptCopyOf(placed.image) : Tarnel::GImage();
    const Tarnel::Camera camera =
        kept.empty() ? placed.camera : shared(pinholeFor(placed.camera, kept.cols, kept.rows));
    const auto link = std::make_shared<Tarnel::FrameConnection>();
    // Both frames take previousId_ before it moves on to this frame; the first frame of a run has
    // none.
    auto current = std::make_shared<EngineFrame>("CurrentFrame", placed, camera, previousId_, link);
    auto keyFrame = std::make_shared<EngineFrame>("KeyFrame", placed, camera, previousId_, link);
    previousId_ = placed.id;

    // Frames that could not be mapped enter the map too, but without observations.
    map_->addFrame(keyFrame);
    if (mapped) {
        const std::vector<SPtr<EnginePoint>> points = groundPoints(placed);
        const std::uint64_t firstId = map_->addPoints(points);
        std::uint64_t features = 0;
        // Each point sets the bit of its feature index, so features 0, 3 and 5 give 41. The mask
        // has 64 bits, which an index must stay below.
        for (const SPtr<EnginePoint>& point : points)
            features |= std::uint64_t(1) << point->featureIndex();
        for (EngineFrame* frame : {current.get(), keyFrame.get()})
            frame->setObservations(firstId, features);
        drape(placed);
        if (!kept.empty())
            keptPictures_.keep(keyFrame, kept);
    }
    return {{current, keyFrame, std::make_shared<Tarnel::CurrentFrameEvent>(current), map_, mosaic_}, outcome};
}

}  // namespace orvanesdk
