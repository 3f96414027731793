/*
 * Holds the frames and ground points the engine has produced and writes the points out as a PLY
 * cloud. Frames are found by their own id in an ordered map, points by their index in a list that
 * only grows, so an id once given stays valid. Each list access holds lock_ just for its own
 * duration, and readers go on working with shared pointers after it is released.
 */
#include "sdk/EngineMap.h"

#include "framework/util/ReplaceFile.h"

#include <QString>

#include <charconv>
#include <string>

namespace orvanesdk {
namespace {

void appendNumber(std::string& out, double value)
{
    char buffer[32];
    // Narrowed to float because the header declares float properties; to_chars then writes the
    // shortest text that reads back as the same float, whatever the locale.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, float(value)).ptr;
    out.append(buffer, end);
}

}  // namespace

EnginePoint::EnginePoint(const Point3d& position, const Rgb& color, std::uint64_t frameId, int featureIndex)
    : position_(position), color_(color), frameId_(frameId), featureIndex_(featureIndex)
{
}

EnginePoint::~EnginePoint() = default;

bool EnginePoint::observations(std::map<std::uint64_t, int>& out)
{
    out = {{frameId_, featureIndex_}};
    return true;
}

EngineMap::~EngineMap() = default;

void EngineMap::addFrame(const SPtr<Tarnel::MapFrame>& frame)
{
    std::lock_guard<std::mutex> guard(lock_);
    // A frame added again under the same id replaces the earlier one.
    frames_[frame->_id] = frame;
}

std::uint64_t EngineMap::addPoints(const std::vector<SPtr<EnginePoint>>& points)
{
    std::lock_guard<std::mutex> guard(lock_);
    // With 48 points already stored, a batch of 10 gets the ids 48 to 57 and 48 is returned.
    const std::uint64_t first = points_.size();
    points_.insert(points_.end(), points.begin(), points.end());
    return first;
}

SPtr<Tarnel::MapFrame> EngineMap::frame(const std::uint64_t& id)
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = frames_.find(id);
    return found == frames_.end() ? nullptr : found->second;
}

SPtr<Tarnel::MapPoint> EngineMap::point(std::uint64_t id)
{
    std::lock_guard<std::mutex> guard(lock_);
    return id < points_.size() ? points_[id] : nullptr;
}

bool EngineMap::frames(std::vector<SPtr<Tarnel::MapFrame>>& out)
{
    std::lock_guard<std::mutex> guard(lock_);
    out.clear();
    for (const auto& entry : frames_)
        out.push_back(entry.second);
    return true;
}

bool EngineMap::points(std::vector<SPtr<Tarnel::MapPoint>>& out)
{
    std::lock_guard<std::mutex> guard(lock_);
    out = points_;
    return true;
}

bool EngineMap::save(const std::string& fileName)
{
    std::vector<SPtr<Tarnel::MapPoint>> cloud;
    // Takes the lock itself and releases it before the text is built. save() must not hold lock_
    // here, as std::mutex cannot be locked twice by one thread.
    points(cloud);
    std::string text = "ply\nformat ascii 1.0\nelement vertex " + std::to_string(cloud.size()) +
                       "\nproperty float x\nproperty float y\nproperty float z\n"
                       "property uchar red\nproperty uchar green\nproperty uchar blue\nend_header\n";
    for (const auto& point : cloud) {
        const Point3d p = point->position();
        const Rgb c = point->color();
        appendNumber(text, p.x);
        text += ' ';
        appendNumber(text, p.y);
        text += ' ';
        appendNumber(text, p.z);
        text += ' ' + std::to_string(c.x) + ' ' + std::to_string(c.y) + ' ' + std::to_string(c.z) + '\n';
    }
    // Written beside the target, every write and the sync checked, and
    // renamed over it: a failed export never leaves a cut-off cloud in place
    // of an earlier one.
    return Tarnel::replaceFile(fileName, text);
}

}  // namespace orvanesdk
