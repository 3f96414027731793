#pragma once
// What the visualizer's callers (engine threads, the run and receive
// threads, the GUI thread itself) ask of the views, gathered for the GUI
// thread. Callers add to one batch under a mutex and never wait; the GUI
// thread takes the whole batch at once and applies it. A batch keeps only
// what still matters: the newest map, tile source, home and map type, one
// entry per frame id, and a clear forgets everything asked before it. So a
// batch stays bounded however fast frames and maps arrive, and the views
// end up as if every call had been applied in order.
//
// A batch is applied in a fixed order: the clear, marker changes, tile
// source, map type, home, the home move, the 3D map and rebuild, the current
// frame, the 3D scene settings, repaints.

#include "framework/core/Map.h"
#include "framework/core/MapFrame.h"
#include "framework/core/TileManager.h"
#include "framework/geometry/Point.h"
#include "framework/geometry/SE3.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct VisualizerBatch {
    // The marker changes of one frame id: the project frame that creates
    // the marker (when one came in this batch), and the newest frame, whose
    // type sets the marker's icon.
    struct FrameChange {
        SPtr<Tarnel::MapFrame> creator;
        SPtr<Tarnel::MapFrame> latest;
    };
    struct MapTypeChange {
        int type = 0;
        std::string name;
    };

    // Applied first: markers and tile source dropped, the 3D map and scene
    // emptied.
    bool clear = false;
    // In order of each id's first change in the batch.
    std::vector<FrameChange> frames;
    std::optional<SPtr<Tarnel::TileManager>> tileSource;
    std::optional<MapTypeChange> mapType;
    std::optional<Point3d> home;
    bool goHome = false;
    // The newest map (possibly empty) and whether the 3D arrays are to be
    // rebuilt from the held map afterwards.
    std::optional<SPtr<Tarnel::Map>> map;
    bool rebuild3D = false;
    std::optional<SPtr<Tarnel::MapFrame>> currentFrame;
    bool repaintTiles = false;
    bool repaintMap = false;
    bool repaint3D = false;
    std::optional<float> sceneRadius;
    std::optional<Point3d> sceneCenter;
    std::optional<Tarnel::SE3> cameraPose;

    void addFrame(const SPtr<Tarnel::MapFrame>& frame);

private:
    std::unordered_map<std::uint64_t, std::size_t> frameIndex_;
    friend class VisualizerUpdates;
};

class VisualizerUpdates {
public:
    // Changes the pending batch under the lock. True when the batch was
    // empty before, that is when the caller has to ask the GUI thread to
    // take it; later changes ride along with that request.
    bool change(const std::function<void(VisualizerBatch&)>& edit);
    // Forgets the pending marker, tile source and 3D map changes and marks
    // the clear, which drops what the views hold of them.
    bool clear();

    // Takes the pending batch and leaves an empty one.
    VisualizerBatch take();

private:
    std::mutex mutex_;
    VisualizerBatch batch_;
    bool requested_ = false;
};
