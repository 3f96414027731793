/*
 * Turns the engine's map into one self-contained scene. Frames are sorted by id, the first
 * position becomes the origin, and one pass over the frames fills the track, the links, the poses
 * and the bounds. Points come next, or the frames' features when the map has no points, and the
 * extent then settles how deep the glyphs are drawn. Everything is gathered in a local result that
 * is moved out last, so a failed listing leaves the caller's scene as it was.
 */
#include "visualizer/scene3d/SceneBuild.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

Point3f toFloat(const Point3d& p)
{
    return {float(p.x), float(p.y), float(p.z)};
}

// An axis-aligned box that starts empty.
class Bounds {
public:
    void add(const Point3d& p)
    {
        min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z)};
        max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z)};
        empty_ = false;
    }
    bool empty() const { return empty_; }
    Point3d center() const { return (min_ + max_) * 0.5; }
    // Half the box's diagonal, so a sphere of this radius about the centre holds every corner:
    // sides of 6, 8 and 0 give 5.
    double radius() const
    {
        const Point3d d = max_ - min_;
        return 0.5 * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }

private:
    Point3d min_{1e10, 1e10, 1e10};
    Point3d max_{-1e10, -1e10, -1e10};
    bool empty_ = true;
};

void addConnections(Tarnel::Map& map, Tarnel::MapFrame& frame, const Point3d& p, const Point3d& origin,
                    std::vector<Point3f>& out)
{
    std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>> connected;
    if (!frame.connections(connected))
        return;
    for (const auto& entry : connected) {
        const SPtr<Tarnel::MapFrame> other = map.frame(entry.first);
        // Both ends of a line are pushed or neither: a lone vertex would shift every later pair in
        // the array.
        if (!other)
            continue;
        out.push_back(toFloat(p));
        out.push_back(toFloat(other->pose().translation - origin));
    }
}

// The frame's features that the engine is sure of (information above 1000,
// in front of the camera) as points.
void addFeaturePoints(Tarnel::MapFrame& frame, const Point3d& origin, SceneArrays& arrays)
{
    const int count = frame.featureNum();
    if (count <= 0)
        return;
    const Tarnel::Camera camera = frame.camera(0);
    if (!camera.isValid())
        return;
    const Tarnel::SIM3 pose = frame.pose();
    for (int i = 0; i < count; ++i) {
        Point2d depth;
        Point2d pixel;
        Rgb8 colour;
        // The first feature that cannot be read ends this frame's share; those already added stay.
        if (!frame.featureIDepth(i, depth) || !frame.featurePixel(i, pixel) || !frame.featureColor(i, colour))
            return;
        // The ray is divided by depth.x below, so zero, negative and NaN values are all turned
        // away here.
        if (depth.y <= 1000 || !(depth.x > 0))
            continue;
        const Point3d ray = camera.unproject(pixel);
        // The ray has z = 1 and depth.x is an inverse depth: with 0.5 and a scale of 2, the ray is
        // stretched by 4 before the pose turns and moves it.
        const Point3d position = pose.rotation * (ray * (pose.scale / depth.x)) + pose.translation;
        arrays.points.push_back(toFloat(position - origin));
        arrays.colours.push_back(colour);
    }
}

}  // namespace

bool compareFrameId(const SPtr<Tarnel::MapFrame>& a, const SPtr<Tarnel::MapFrame>& b)
{
    return a->_id < b->_id;
}

bool buildScene(Tarnel::Map& map, BuiltScene& out)
{
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    std::vector<SPtr<Tarnel::MapPoint>> points;
    if (!map.frames(frames) || !map.points(points))
        return false;
    // compareFrameId dereferences both sides, so nulls have to go before the sort.
    frames.erase(std::remove(frames.begin(), frames.end(), nullptr), frames.end());
    points.erase(std::remove(points.begin(), points.end(), nullptr), points.end());
    std::sort(frames.begin(), frames.end(), compareFrameId);

    BuiltScene built;
    SceneArrays& arrays = built.arrays;
    Point3d origin;
    if (!frames.empty())
        origin = frames.front()->pose().translation;
    else if (!points.empty())
        origin = points.front()->position();

    Bounds bounds;
    std::optional<Point3d> someGps;
    arrays.trajectory.reserve(frames.size());
    arrays.framePoses.reserve(frames.size());
    for (const auto& frame : frames) {
        const Tarnel::SIM3 pose = frame->pose();
        // The origin is taken off in double, before any narrowing: near 6.4 million a float can
        // only step by 0.5.
        const Point3d p = pose.translation - origin;
        arrays.framePoses.push_back({pose.rotation, p, pose.scale * 0.1});
        arrays.trajectory.push_back(toFloat(p));
        bounds.add(p);
        Point3d gps;
        if (frame->ecef(gps, 0)) {
            arrays.gpsTrack.push_back(toFloat(gps - origin));
            someGps = gps;
        }
        addConnections(map, *frame, p, origin, arrays.connections);
    }
    if (!arrays.framePoses.empty())
        built.newestViewAxis = arrays.framePoses.back().rotation * Point3d(0, 0, 1);

    if (!points.empty()) {
        arrays.points.resize(points.size());
        arrays.colours.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const Point3d p = points[i]->position() - origin;
            arrays.points[i] = toFloat(p);
            arrays.colours[i] = points[i]->color();
            // When there are frames, far-off points do not widen the extent, and so do not push
            // the home camera away.
            if (frames.empty())
                bounds.add(p);
        }
    } else {
        for (const auto& frame : frames)
            addFeaturePoints(*frame, origin, arrays);
    }

    built.origin = origin;
    built.center = bounds.empty() ? origin : bounds.center() + origin;
    built.radius = bounds.empty() ? 0 : bounds.radius();
    built.ground = groundAxesAt(someGps);
    // This needs a second pass because the radius is known only after all frames are in: a frame
    // of scale 1 was stored as 0.1, and a radius of 50 raises it to 2.
    for (FramePose& glyph : arrays.framePoses)
        glyph.glyphScale = frustumDepth(glyph.glyphScale, built.radius);
    out = std::move(built);
    return true;
}
