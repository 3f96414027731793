#include "tests/visualizer/scene/FakeScene.h"

namespace orvane::test {

FakeFrame::FakeFrame(std::uint64_t id, const Point3d& position, double scale, const Tarnel::SO3& rotation)
    : MapFrame(id, 0)
{
    setPose({rotation, position, scale});
}

bool FakeFrame::ecef(Point3d& out, int)
{
    // While gps is unset the frame reports no position and leaves out untouched.
    if (!gps)
        return false;
    out = *gps;
    return true;
}

bool FakeFrame::connections(std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>>& out)
{
    // Unset and empty differ: unset makes the query fail, an empty list succeeds with no
    // connections.
    if (!connected)
        return false;
    out.clear();
    for (std::uint64_t id : *connected)
        out[id] = nullptr;
    return true;
}

bool FakeFrame::featurePixel(int idx, Point2d& out)
{
    // The negative test comes first because the cast would turn -1 into a huge index. A feature
    // marked as failing is refused just like one out of range.
    if (idx < 0 || size_t(idx) >= features.size() || features[size_t(idx)].fails)
        return false;
    out = features[size_t(idx)].pixel;
    return true;
}

bool FakeFrame::featureColor(int idx, Point3_<unsigned char>& out)
{
    if (idx < 0 || size_t(idx) >= features.size() || features[size_t(idx)].fails)
        return false;
    out = features[size_t(idx)].colour;
    return true;
}

bool FakeFrame::featureIDepth(int idx, Point2d& out)
{
    if (idx < 0 || size_t(idx) >= features.size() || features[size_t(idx)].fails)
        return false;
    out = features[size_t(idx)].inverseDepth;
    return true;
}

bool FakeFrame::observations(std::map<std::uint64_t, int>& out)
{
    out = seen;
    return true;
}

void FakeFrame::call(const std::string& command, void* argument)
{
    // The argument must point to a std::string, since the cast cannot check it. Other commands are
    // ignored.
    if (command == "GetImagePath" && argument)
        *static_cast<std::string*>(argument) = imagePath;
}

bool FakePoint::observations(std::map<std::uint64_t, int>& out)
{
    out = seenBy;
    return true;
}

SPtr<Tarnel::MapFrame> FakeMap::frame(const std::uint64_t& id)
{
    // Uses find because operator[] would insert a null frame for an unknown id.
    const auto found = frameTable.find(id);
    return found == frameTable.end() ? nullptr : found->second;
}

SPtr<Tarnel::MapPoint> FakeMap::point(std::uint64_t id)
{
    // A point's id is its place in the list, so the first point added has id 0.
    return id < pointList.size() ? pointList[id] : nullptr;
}

bool FakeMap::frames(std::vector<SPtr<Tarnel::MapFrame>>& out)
{
    // Refuses the listing only; frame() still finds the frames by id.
    if (!listsFrames)
        return false;
    out = frameOrder;
    return true;
}

bool FakeMap::points(std::vector<SPtr<Tarnel::MapPoint>>& out)
{
    if (!listsPoints)
        return false;
    out = pointList;
    return true;
}

SPtr<FakeFrame> FakeMap::addFrame(std::uint64_t id, const Point3d& position, double scale, const Tarnel::SO3& rotation)
{
    auto frame = std::make_shared<FakeFrame>(id, position, scale, rotation);
    // Adding an id twice replaces the frame found by id, but frameOrder then lists both.
    frameTable[id] = frame;
    frameOrder.push_back(frame);
    return frame;
}

SPtr<FakePoint> FakeMap::addPoint(const Point3d& position)
{
    auto point = std::make_shared<FakePoint>(position);
    pointList.push_back(point);
    return point;
}

Tarnel::Camera pinhole640()
{
    // The last pair, 320 and 240, is the middle of the 640 by 480 image.
    return Tarnel::Camera({640, 480, 500, 500, 320, 240});
}

}  // namespace orvane::test
