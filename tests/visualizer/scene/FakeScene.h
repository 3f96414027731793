#pragma once
// A map, frames and points as an engine would hand them to the 3D tab, with
// every answer set by the test.

#include "framework/core/Map.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

struct FakeFeature {
    Point2d pixel;
    Point3_<unsigned char> colour;
    Point2d inverseDepth;  // inverse depth, information
    bool fails = false;
};

class FakeFrame : public Tarnel::MapFrame {
public:
    FakeFrame(std::uint64_t id, const Point3d& position, double scale = 1, const Tarnel::SO3& rotation = {});

    bool ecef(Point3d& out, int idx) override;
    bool connections(std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>>& out) override;
    int featureNum() override { return int(features.size()); }
    bool featurePixel(int idx, Point2d& out) override;
    bool featureColor(int idx, Point3_<unsigned char>& out) override;
    bool featureIDepth(int idx, Point2d& out) override;
    Tarnel::Camera camera(int) override { return lens; }
    Tarnel::GImage image(int, int) override { return picture; }
    bool observations(std::map<std::uint64_t, int>& out) override;
    void call(const std::string& command, void* argument) override;

    std::optional<Point3d> gps;
    std::optional<std::vector<std::uint64_t>> connected;  // none: not provided
    std::vector<FakeFeature> features;
    Tarnel::Camera lens;
    Tarnel::GImage picture;
    std::string imagePath;
    std::map<std::uint64_t, int> seen;  // point id to feature index
};

class FakePoint : public Tarnel::MapPoint {
public:
    explicit FakePoint(const Point3d& p) : at(p) {}
    FakePoint(const Point3d& p, const Point3_<unsigned char>& c) : at(p), colour(c) {}

    Point3d position() override { return at; }
    Point3_<unsigned char> color() override { return colour ? *colour : Tarnel::MapPoint::color(); }
    bool observations(std::map<std::uint64_t, int>& out) override;

    Point3d at;
    std::optional<Point3_<unsigned char>> colour;
    std::map<std::uint64_t, int> seenBy;  // frame id to feature index
};

// Frames are listed in the order they were added; a point's id is its place
// in the point list.
class FakeMap : public Tarnel::Map {
public:
    SPtr<Tarnel::MapFrame> frame(const std::uint64_t& id) override;
    SPtr<Tarnel::MapPoint> point(std::uint64_t id) override;
    bool frames(std::vector<SPtr<Tarnel::MapFrame>>& out) override;
    bool points(std::vector<SPtr<Tarnel::MapPoint>>& out) override;

    SPtr<FakeFrame> addFrame(std::uint64_t id, const Point3d& position, double scale = 1,
                             const Tarnel::SO3& rotation = {});
    SPtr<FakePoint> addPoint(const Point3d& position);

    std::map<std::uint64_t, SPtr<Tarnel::MapFrame>> frameTable;
    std::vector<SPtr<Tarnel::MapFrame>> frameOrder;  // listed as added
    std::vector<SPtr<Tarnel::MapPoint>> pointList;
    bool listsFrames = true;
    bool listsPoints = true;
};

// The pinhole camera the scene draws with: 640 x 480, f 500, centre (320, 240).
Tarnel::Camera pinhole640();

}  // namespace orvane::test
