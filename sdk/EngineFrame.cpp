/*
 * Answers the map's questions about one placed frame from values fixed by the constructor and
 * setObservations. Getters return false and leave the output alone when the value is absent, while
 * observations and connections return true even with an empty map. Only the picture is locked
 * here, so setObservations must come before other threads see the frame.
 */
#include "sdk/EngineFrame.h"

#include "sdk/FeatureGrid.h"
#include "sdk/FramePlacement.h"

namespace orvanesdk {

static_assert(kFeatureCount <= 64, "a frame keeps the features that saw points in one 64-bit set");

// Without a previousId the link is dropped, so link_ is set only where connections has an id to
// file it under.
EngineFrame::EngineFrame(const char* type, const FramePlacement& placement, const Tarnel::Camera& camera,
                         std::optional<std::uint64_t> previousId, const SPtr<Tarnel::FrameConnection>& link)
    : MapFrame(placement.id, placement.timestamp), type_(type), camera_(camera),
      imagePath_(placement.imagePath), height_(placement.height), previousId_(previousId),
      link_(previousId ? link : nullptr)
{
    setPose(placement.pose);
    if (placement.fix) {
        hasFix_ = true;
        // Longitude comes first, then latitude.
        lonLatAlt_ = {placement.fix->lng, placement.fix->lat, placement.fix->height};
        // The engine stands each frame at its fix.
        gpsPosition_ = placement.pose.translation;
    }
}

EngineFrame::~EngineFrame() = default;

void EngineFrame::call(const std::string& command, void* argument)
{
    if (command == "GetImagePath" && argument)
        *static_cast<std::string*>(argument) = imagePath_;
}

Tarnel::Camera EngineFrame::camera(int /*idx*/) { return camera_; }

Tarnel::GImage EngineFrame::image(int idx, int /*channel*/)
{
    if (idx != 0)
        return Tarnel::GImage();
    std::lock_guard<std::mutex> guard(_lock);
    return picture_;
}

void EngineFrame::keepPicture(const Tarnel::GImage& picture)
{
    std::lock_guard<std::mutex> guard(_lock);
    picture_ = picture;
}

bool EngineFrame::lonLatAlt(Point3d& out, int /*idx*/)
{
    if (!hasFix_)
        return false;
    out = lonLatAlt_;
    return true;
}

bool EngineFrame::ecef(Point3d& out, int /*idx*/)
{
    if (!hasFix_)
        return false;
    out = gpsPosition_;
    return true;
}

bool EngineFrame::height(Point2d& out, int /*idx*/)
{
    if (!height_)
        return false;
    // The height travels in the first coordinate; the second is just filled with 0.
    out = {*height_, 0};
    return true;
}

int EngineFrame::featureNum()
{
    // All cells or none: a frame that observed a single feature still reports the full grid, so
    // feature indexes stay grid cells and featurePixel also answers for cells without a point.
    return observedFeatures_ == 0 ? 0 : kFeatureCount;
}

bool EngineFrame::featurePixel(int idx, Point2d& out)
{
    if (idx < 0 || idx >= featureNum())
        return false;
    out = featurePixelOf(idx, camera_.width(), camera_.height());
    return true;
}

bool EngineFrame::observations(std::map<std::uint64_t, int>& out)
{
    out.clear();
    // Ids advance only on set bits: first id 100 with bits 0, 1 and 3 set gives 100 to 0, 101 to 1
    // and 102 to 3. They ascend, so the end is the right hint for each insertion.
    std::uint64_t id = firstPointId_;
    for (int feature = 0; feature < kFeatureCount; ++feature)
        if (observedFeatures_ >> feature & 1)
            out.emplace_hint(out.end(), id++, feature);
    return true;
}

bool EngineFrame::connections(std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>>& out)
{
    // Also the first frame answers, with no links: the 3D view moves its
    // current frame only for frames that answer.
    out.clear();
    if (previousId_)
        out.emplace(*previousId_, link_);
    return true;
}

void EngineFrame::setObservations(std::uint64_t firstPointId, std::uint64_t features)
{
    firstPointId_ = firstPointId;
    observedFeatures_ = features;
}

}  // namespace orvanesdk
