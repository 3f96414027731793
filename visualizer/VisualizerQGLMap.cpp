/*
 * Gathers calls from any thread into one pending batch and applies it to the 2D and 3D tabs on the
 * GUI thread. An operation edits the batch, and the edit that finds no pass requested queues
 * applyPending, so a burst of calls costs one pass. That pass takes the whole batch and works
 * through it in a fixed order, whatever order the calls came in. The text command joins the same
 * path once it knows its object is still registered.
 */
#include "visualizer/VisualizerQGLMap.h"

#include "framework/core/GEvent.h"
#include "map/internals/Core.h"
#include "project/frame/OrvaneLog.h"
#include "visualizer/CommandRegistration.h"
#include "visualizer/map2d/MapTypeName.h"
#include "visualizer/map2d/Visualizer2D.h"
#include "visualizer/scene3d/Visualizer3D.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMinWidth = 512;
const char* const kCommand = "Visualizer";

}  // namespace

VisualizerQGLMap::VisualizerQGLMap(QWidget* parent) : OrvaneVisualizer(parent)
{
    setMinimumWidth(kMinWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    view3D_ = new Visualizer3D(this);
    view2D_ = new Visualizer2D(this);
    tabs_->addTab(view2D_, QString());
    tabs_->addTab(view3D_, QString());
    retitle();
    layout->addWidget(tabs_);
    // The tab widget shows and hides its pages as the user switches, and these filters are how the
    // visibility flags learn of it.
    view2D_->installEventFilter(this);
    view3D_->installEventFilter(this);
    // Registered last, so a command can arrive only when the tabs exist.
    command_ = std::make_unique<CommandRegistration>(kCommand, &VisualizerQGLMap::onCommand, this);
}

VisualizerQGLMap::~VisualizerQGLMap()
{
    // First, so that no command reaches the tabs while they go.
    command_.reset();
}

void VisualizerQGLMap::retitle()
{
    tabs_->setTabText(tabs_->indexOf(view2D_), tr("2D"));
    tabs_->setTabText(tabs_->indexOf(view3D_), tr("3D"));
}

void VisualizerQGLMap::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retitle();
    OrvaneVisualizer::changeEvent(event);
}

bool VisualizerQGLMap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        noteShownTabs();
    return OrvaneVisualizer::eventFilter(watched, event);
}

// Runs on the GUI thread, where asking a widget for its visibility is allowed; goHome reads the
// copies from other threads.
void VisualizerQGLMap::noteShownTabs()
{
    shown2D_ = view2D_->isVisible();
    shown3D_ = view3D_->isVisible();
}

void VisualizerQGLMap::askGuiThread()
{
    // Queued even when the caller is the GUI thread, so the pass runs from the event loop and not
    // inside the call. With this object as the context, Qt drops a pass still waiting when the
    // object is destroyed.
    QMetaObject::invokeMethod(this, [this] { applyPending(); }, Qt::QueuedConnection);
}

// The edit runs before this returns, which is why the callers' lambdas may capture their arguments
// by reference. The GUI thread is asked after the batch's lock has been released.
void VisualizerQGLMap::request(const std::function<void(VisualizerBatch&)>& edit)
{
    if (pending_.change(edit))
        askGuiThread();
}

bool VisualizerQGLMap::clear(const std::string& /*what*/)
{
    // Does not go through request, because a clear must also discard the updates already waiting.
    if (pending_.clear())
        askGuiThread();
    return false;
}

void VisualizerQGLMap::setFlag(QString name, int /*value*/)
{
    request([&name](VisualizerBatch& batch) {
        // A name other than these two repaints the 3D view.
        if (name == "MainWindow.Terrain")
            batch.repaintTiles = true;
        else if (name == "MainWindow.FrameStatus")
            batch.repaintMap = true;
        else
            batch.repaint3D = true;
    });
}

bool VisualizerQGLMap::setHome(const Point3d& lonLatAlt, float /*value*/)
{
    request([&lonLatAlt](VisualizerBatch& batch) { batch.home = lonLatAlt; });
    return true;
}

bool VisualizerQGLMap::goHome()
{
    // Answered from the noted flags, since the caller may be on another thread. The pass checks
    // the tabs again when it runs: if the user has switched by then, the tab shown at that moment
    // moves.
    if (!shown2D_ && !shown3D_)
        return false;
    request([](VisualizerBatch& batch) { batch.goHome = true; });
    return true;
}

bool VisualizerQGLMap::handle(const SPtr<Tarnel::GObject>& object)
{
    if (!object)
        return true;
    // Each kind has one slot in the batch, so of several sources or current frames sent before a
    // pass the last one counts.
    if (auto source = std::dynamic_pointer_cast<Tarnel::TileManager>(object))
        request([&source](VisualizerBatch& batch) { batch.tileSource = source; });
    else if (auto event = std::dynamic_pointer_cast<Tarnel::CurrentFrameEvent>(object))
        request([&event](VisualizerBatch& batch) { batch.currentFrame = event->frame; });
    return true;
}

bool VisualizerQGLMap::updateFrame(const SPtr<Tarnel::MapFrame>& frame)
{
    request([&frame](VisualizerBatch& batch) {
        batch.addFrame(frame);
        // Set for an empty frame too, which addFrame itself ignores.
        batch.rebuild3D = true;
    });
    return true;
}

bool VisualizerQGLMap::setMap(const SPtr<Tarnel::Map>& map)
{
    request([&map](VisualizerBatch& batch) { batch.map = map; });
    return true;
}

bool VisualizerQGLMap::setOffset(const Point3d& /*offset*/)
{
    return false;
}

bool VisualizerQGLMap::setSceneRadius(float radius)
{
    request([radius](VisualizerBatch& batch) { batch.sceneRadius = radius; });
    return true;
}

bool VisualizerQGLMap::setSceneCenter(const Point3d& center)
{
    request([&center](VisualizerBatch& batch) { batch.sceneCenter = center; });
    return true;
}

bool VisualizerQGLMap::setCameraPose(const Tarnel::SE3& pose)
{
    request([&pose](VisualizerBatch& batch) { batch.cameraPose = pose; });
    return true;
}

void VisualizerQGLMap::onCommand(void* object, std::string /*command*/, std::string parameters)
{
    // Only the first blank splits: "SetMapType My Map" gives the word "SetMapType" and the rest
    // "My Map". Without a blank the whole text is the word and the rest is empty.
    const std::size_t blank = parameters.find(' ');
    const std::string word = parameters.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : parameters.substr(blank + 1);
    if (word != "SetMapType")
        return;
    const int type = mapTypeFromName(rest);
    if (type < 0) {
        orvaneLog().stream << tr("Visualizer SetMapType: no map type is called \"%1\"")
                                  .arg(QString::fromStdString(rest))
                                  .toLocal8Bit()
                                  .constData();
        return;
    }
    // Taken before the object is used and held to the end of the function, so the destructor's
    // command_.reset() waits for this call. Since request merely queues work, the wait is short;
    // waiting here for the GUI thread could deadlock with a destructor running there.
    const CommandRegistration::Call call(object);
    if (call)
        static_cast<VisualizerQGLMap*>(object)->request(
            [type, &rest](VisualizerBatch& batch) { batch.mapType = VisualizerBatch::MapTypeChange{type, rest}; });
}

void VisualizerQGLMap::applyPending()
{
    // Taking the batch also allows the next request, so a call that arrives during this pass
    // queues another one.
    VisualizerBatch batch = pending_.take();
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    for (const VisualizerBatch::FrameChange& change : batch.frames) {
        // An entry may hold two frames of one id, the one that creates the marker and the newest,
        // and they are passed on in that order. When both are the same frame it is passed once.
        if (change.creator)
            frames.push_back(change.creator);
        if (change.latest != change.creator)
            frames.push_back(change.latest);
    }
    // A clear emptied the waiting frames, so those found beside it came later and belong on the
    // fresh map.
    if (batch.clear)
        view2D_->clear(frames);
    else if (!frames.empty())
        view2D_->updateFrames(frames);
    if (batch.tileSource)
        view2D_->setTileSource(*batch.tileSource);
    if (batch.mapType) {
        // The options send the type at every Apply: only a change is told,
        // by the type's name in the user's language where it has one.
        const bool changes = view2D_->mapCore()->mapType != batch.mapType->type;
        // The comparison above has to come before this call, which would otherwise hide the
        // change.
        view2D_->setMapType(batch.mapType->type);
        if (changes)
            orvaneLog().stream << tr("Setted MapType to %1")
                                      .arg(QCoreApplication::translate("MapType", batch.mapType->name.c_str()))
                                      .toLocal8Bit()
                                      .constData();
    }
    // Stored before the move below, so a batch with both goes to the new home.
    if (batch.home)
        view2D_->setHome(*batch.home);
    if (batch.goHome) {
        if (view2D_->isVisible())
            view2D_->goHome();
        else if (view3D_->isVisible())
            view3D_->goHome();
    }
    apply3D(batch);
    if (batch.repaintTiles)
        view2D_->repaintTiles();
    if (batch.repaintMap)
        view2D_->repaintMap();
    if (batch.repaint3D)
        view3D_->update();
}

void VisualizerQGLMap::apply3D(const VisualizerBatch& batch)
{
    // Comes first, as a map, frame or current frame in the same batch was sent after the clear and
    // must survive it.
    if (batch.clear)
        view3D_->clearMap();
    if (batch.map)
        view3D_->setMap(*batch.map);
    if (batch.rebuild3D)
        view3D_->updateFrame();
    if (batch.currentFrame)
        view3D_->setCurrentFrame(*batch.currentFrame);
    if (batch.sceneRadius)
        view3D_->setRadius(*batch.sceneRadius);
    if (batch.sceneCenter)
        view3D_->setViewCenter(*batch.sceneCenter);
    if (batch.cameraPose)
        view3D_->setCameraPose(*batch.cameraPose);
}
