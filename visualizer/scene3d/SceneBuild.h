#pragma once
// Rebuilds the 3D arrays from the engine's map: one pass over the frames and
// one over the points (or, for a map without points, over the frames'
// features). Reads each frame and point under its own lock and holds no
// other lock, so it can run on any thread while the view draws.

#include "framework/core/Map.h"
#include "visualizer/scene3d/SceneArrays.h"

// True when frame a's id is below frame b's; the order of the trajectory.
bool compareFrameId(const SPtr<Tarnel::MapFrame>& a, const SPtr<Tarnel::MapFrame>& b);

// False, leaving `out` alone, when the map cannot list its frames or points.
//
// The origin is the first frame's position. The centre and radius enclose
// the frames; a map without frames is enclosed by its points instead, with
// the first point as origin, and a map with neither is a point at the
// origin of radius 0, which leaves the viewer's camera where it is.
bool buildScene(Tarnel::Map& map, BuiltScene& out);
