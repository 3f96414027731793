#pragma once
// The built-in visualizer, registered as "qglmap": a tab widget with the 2D
// map ("2D": base map, engine mosaic, frame markers) and the 3D scene
// ("3D"). It routes the window's calls to the tabs and offers the command
// "Visualizer" ("SetMapType <name>").
//
// Every operation may come from any thread: the engine's, the project's
// run thread, the network receive thread or the GUI thread. None of them
// touches a widget, a graphics item, the map core or the 3D view's map in
// place: each is added to a batch of pending updates that the GUI thread
// applies at its next turn (see VisualizerUpdates.h), and no caller ever
// waits for the GUI thread. Results are decided on the calling thread.

#include "framework/geometry/SE3.h"
#include "visualizer/OrvaneVisualizer.h"
#include "visualizer/VisualizerUpdates.h"

#include <atomic>
#include <memory>
#include <string>

class CommandRegistration;
class QTabWidget;
class Visualizer2D;
class Visualizer3D;

class VisualizerQGLMap : public OrvaneVisualizer {
    Q_OBJECT
public:
    explicit VisualizerQGLMap(QWidget* parent = nullptr);
    ~VisualizerQGLMap() override;

    // Drops the engine tiles, every frame marker and the 3D view's map and
    // scene, and repaints both tabs: what comes next starts on an empty
    // view. False.
    bool clear(const std::string& what) override;
    // Repaints what shows the layer; the value is already in the store.
    void setFlag(QString name, int value) override;
    // Stores the home and moves the map there. True.
    bool setHome(const Point3d& lonLatAlt, float value) override;
    // Moves the shown tab's view home: the map to the home position, or the
    // 3D camera to the scene's home pose. False when neither tab is shown.
    bool goHome() override;
    // Tile sources go to the 2D tab, current-frame events to the 3D view;
    // anything else, and nothing, is ignored. True.
    bool handle(const SPtr<Tarnel::GObject>& object) override;
    // A marker for a project frame, a new icon for an engine frame, and a
    // rebuild of the 3D scene. True.
    bool updateFrame(const SPtr<Tarnel::MapFrame>& frame) override;
    bool setMap(const SPtr<Tarnel::Map>& map) override;
    bool setOffset(const Point3d& offset) override;

    virtual bool setSceneRadius(float radius);
    virtual bool setSceneCenter(const Point3d& center);
    // A camera of the engine's convention (looking along +z, y down).
    virtual bool setCameraPose(const Tarnel::SE3& pose);

    // The callback of the command "Visualizer".
    static void onCommand(void* object, std::string command, std::string parameters);

    Visualizer2D* view2D() const { return view2D_; }
    Visualizer3D* view3D() const { return view3D_; }
    QTabWidget* tabs() const { return tabs_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The tab titles in the language now installed.
    void retitle();
    // Changes the pending batch and, when it was empty, asks the GUI thread
    // to apply it.
    void request(const std::function<void(VisualizerBatch&)>& edit);
    void askGuiThread();
    void applyPending();
    void apply3D(const VisualizerBatch& batch);
    void noteShownTabs();

    Visualizer3D* view3D_ = nullptr;
    Visualizer2D* view2D_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    VisualizerUpdates pending_;
    // Which tab is on screen, kept by the GUI thread for callers elsewhere.
    std::atomic<bool> shown2D_{false};
    std::atomic<bool> shown3D_{false};
    std::unique_ptr<CommandRegistration> command_;
};
