#pragma once
// The 3D tab: a libQGLViewer viewer over the scene of the engine's newest
// map, with Ctrl + left click picking of frames and map points.
//
// setMap, updateFrame, setCurrentFrame and the camera operations may be
// called from any thread and never wait for the GUI thread. Rebuilding the
// scene from a map runs on the view's own builder thread; requests that
// arrive while it builds are merged, so the newest map wins and nothing
// queues up. What touches the widget or the viewer's camera runs on the GUI
// thread, handed over queued in call order.
//
// Picking names: a frame is named by its id, a map point by 1000000 plus its
// place in the map's point list (which is the id the map answers point()
// with); names are 32-bit.

#include "framework/core/Map.h"
#include "framework/geometry/SE3.h"
#include "project/threads/CoalescingWorker.h"
#include "visualizer/scene3d/MapPointWidget.h"
#include "visualizer/scene3d/MapVisualizer.h"

#include <QGLViewer/qglviewer.h>
#include <QPoint>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

class Visualizer3D : public QGLViewer {
    Q_OBJECT

public:
    explicit Visualizer3D(QWidget* parent = nullptr);
    ~Visualizer3D() override;

    // The camera's scene radius.
    virtual bool setRadius(float radius);
    // Rebuilds the scene from the held map, then moves the scene centre and
    // radius (radius x 10) to it and, first after a new map, puts the camera
    // at the scene's home pose.
    virtual bool updateFrame();
    // Holds the map and rebuilds the scene from it; re-arms the home move.
    virtual bool setMap(const SPtr<Tarnel::Map>& map);
    // With a map held, moves the current frustum to the frame.
    virtual bool setCurrentFrame(const SPtr<Tarnel::MapFrame>& frame);
    virtual bool spare();

    // Drops the held map, closes the point window and empties the scene: a
    // new project starts on an empty view.
    void clearMap();
    // Puts the camera at the scene's home pose and repaints: looking along
    // the current frame's viewing axis at the scene's centre, back far
    // enough that the whole scene fits the view.
    void goHome();
    void setViewCenter(const Point3d& center);
    // A camera of the engine's convention (looking along +z, y down).
    void setCameraPose(const Tarnel::SE3& pose);

    SPtr<Tarnel::Map> map() const;
    MapVisualizer& scene() { return scene_; }
    // GUI thread.
    std::int64_t selection() const { return selection_; }
    const SPtr<MapPointWidget>& pointWindow() const { return pointWindow_; }

    static constexpr std::uint64_t kPointNameOffset = 1000000;

Q_SIGNALS:
    // A rebuilt scene reached the view (GUI thread).
    void sceneApplied();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void initializeGL() override;
    void draw() override;
    void beginSelection(const QPoint& point) override;
    void drawWithNames() override;
    void endSelection(const QPoint& point) override;
    void drawSelection();

private:
    enum RebuildFlags : unsigned { PlaceView = 1, ClearScene = 2 };

    void rebuild(unsigned flags);
    void applyScene();
    // The engine's camera pose as the viewer's: the rotation turned half
    // about its x axis.
    void placeCamera(const Point3d& position, const Tarnel::SO3& rotation);
    void placeCameraHome(const SceneView& view);
    // Runs the work on the GUI thread: at once there, else queued.
    void onGuiThread(std::function<void()> work);
    void repaintSoon();

    SPtr<MapPointWidget> pointWindow_;
    MapVisualizer scene_;
    mutable std::mutex mapLock_;
    SPtr<Tarnel::Map> map_;
    std::uint64_t mapGeneration_ = 0;  // under mapLock_; one more per setMap
    std::int64_t selection_ = 0;
    QPoint pickPixel_;  // of the selection pass under way
    std::atomic<std::uint64_t> builtGeneration_{0};
    std::uint64_t homedGeneration_ = ~std::uint64_t(0);  // GUI thread
    std::atomic<bool> placeViewPending_{false};
    std::atomic<bool> applyPosted_{false};
    std::atomic<bool> repaintPosted_{false};
    // Last, so its thread ends before the members it uses go.
    CoalescingWorker builder_;
};
