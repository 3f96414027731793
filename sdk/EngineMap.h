#pragma once
// The engine's map: the frames placed so far and the ground points sampled
// from their pictures. It grows on the engine's worker thread while the
// program reads it on others, so every access takes the map's lock and
// readers get copies of the lists.

#include "framework/core/Map.h"
#include "sdk/PixelSampler.h"

#include <map>
#include <mutex>
#include <vector>

namespace orvanesdk {

class EnginePoint : public Tarnel::MapPoint {
public:
    EnginePoint(const Point3d& position, const Rgb& color, std::uint64_t frameId, int featureIndex);
    ~EnginePoint() override;

    Point3d position() override { return position_; }
    Rgb color() override { return color_; }
    bool observations(std::map<std::uint64_t, int>& out) override;
    int featureIndex() const { return featureIndex_; }

private:
    const Point3d position_;
    const Rgb color_;
    const std::uint64_t frameId_;
    const int featureIndex_;
};

class EngineMap : public Tarnel::Map {
public:
    ~EngineMap() override;

    void addFrame(const SPtr<Tarnel::MapFrame>& frame);
    // Returns the id of the first: the points take the ids that follow.
    std::uint64_t addPoints(const std::vector<SPtr<EnginePoint>>& points);

    SPtr<Tarnel::MapFrame> frame(const std::uint64_t& id) override;
    SPtr<Tarnel::MapPoint> point(std::uint64_t id) override;
    bool frames(std::vector<SPtr<Tarnel::MapFrame>>& out) override;
    bool points(std::vector<SPtr<Tarnel::MapPoint>>& out) override;
    // An ASCII PLY cloud of the points, east-north-up metres with colours.
    bool save(const std::string& fileName) override;

private:
    std::mutex lock_;
    std::map<std::uint64_t, SPtr<Tarnel::MapFrame>> frames_;
    std::vector<SPtr<Tarnel::MapPoint>> points_;  // a point's id is its index
};

}  // namespace orvanesdk
