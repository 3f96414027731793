#pragma once
// The 3D tab's scene: rebuilt from the engine's map on any thread, drawn with
// OpenGL on the GUI thread. A rebuild reads the map without this class's
// lock and takes it only to swap its results in, so drawing never waits for
// a rebuild and never sees half-replaced arrays.
//
// Layers, widths and colours come from the process-wide store at every
// draw: the ints "SLAM.All", "SLAM.Trajectory", "SLAM.GPSOffset",
// "SLAM.Connects", "SLAM.PointCloud", "SLAM.Frames", "SLAM.CurrentFrame"
// (0 off, default on), the reals "MainWindow.TrajectoryWidth",
// "MainWindow.ConnectionWidth", "MainWindow.PointCloudSize" and the colour
// triples "MainWindow.TrajectoryColor", "MainWindow.GPSTrajectoryColor",
// "MainWindow.ConnectionColor", "MainWindow.FrameColor",
// "MainWindow.CurrentFrameColor".

#include "framework/core/GObject.h"
#include "framework/core/Map.h"
#include "visualizer/scene3d/SceneArrays.h"

#include <array>
#include <mutex>
#include <vector>

class MapVisualizer : public Tarnel::GObject {
public:
    // One GL buffer per array, in this order.
    enum Buffer { TrajectoryBuffer, GpsTrackBuffer, ConnectionsBuffer, PointsBuffer, ColoursBuffer, LinksBuffer };
    static constexpr size_t kBufferCount = 6;

    MapVisualizer();
    ~MapVisualizer() override;

    // Rebuilds every array, the centre, the radius and the home pose from
    // the map; a null map, or one that cannot list its frames or points,
    // changes nothing. The current frame stays.
    void update(const SPtr<Tarnel::Map>& map);
    // Back to the empty scene of a new view: no arrays, no current frame,
    // nothing to centre on. The camera and the GL buffers stay.
    void clear();
    // Moves the current frustum to the frame and links it to the frames of
    // the map it is connected to; a frame that gives no connections changes
    // nothing.
    void setCurrentFrame(const SPtr<Tarnel::Map>& map, const SPtr<Tarnel::MapFrame>& frame);
    // GUI thread, with the view's GL context current and GLEW initialised.
    void draw() override;

    SceneView view() const;
    Point3d origin() const;
    // Invalid until a frustum is drawn; the default camera from then on.
    Tarnel::Camera camera() const;
    // Copies, for inspection.
    SceneArrays arrays() const;
    FramePose currentPose() const;
    std::vector<Point3d> currentLinks() const;
    // 0 until the first draw generates them.
    std::array<unsigned, kBufferCount> bufferNames() const;
    // How long the last rebuild held the lock to swap its results in.
    double lastSwapSeconds() const;
    // The view has a new GL context (the old one went with its buffers):
    // the next draw makes new buffers and uploads every array again.
    void forgetBuffers();

private:
    void upload();
    // Lock held.
    void drawFrustum(const Rgb8& colour, const FramePose& pose, const std::array<Point3d, 4>& directions);

    mutable std::mutex lock_;
    SceneArrays arrays_;
    FramePose currentPose_;
    bool hasCurrentFrame_ = false;
    std::vector<Point3d> currentLinks_;
    Tarnel::Camera camera_;
    std::array<unsigned, kBufferCount> buffers_{};
    bool dirty_ = false;
    bool linksDirty_ = false;
    Point3d sceneCenter_;
    Point3d origin_;
    double sceneRadius_ = 0;
    Tarnel::SO3 homeRotation_;
    Point3d homePosition_;
    double lastSwapSeconds_ = 0;
};
