/*
 * Shows the map in an interactive view and lets the user pick its points and frames. Map changes
 * go through the builder, whose callback rebuilds the scene and posts an apply step to the GUI
 * thread, where the camera is moved. The map pointer and its generation change together under one
 * lock, and the generation tells the apply step whether this map has already had its home view. A
 * Ctrl+left click runs a GL selection pass through beginSelection, drawWithNames and endSelection;
 * the name it leaves in the selection is what later draws turn into lines.
 */
#include <GL/glew.h>

#include "visualizer/scene3d/Visualizer3D.h"

#include "visualizer/scene3d/PickRegion.h"
#include "visualizer/scene3d/SelectionHits.h"

#include <QGLViewer/manipulatedCameraFrame.h>
#include <QMetaObject>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

qglviewer::Vec vec(const Point3d& p)
{
    return qglviewer::Vec(p.x, p.y, p.z);
}

void vertex(const Point3d& p)
{
    glVertex3d(p.x, p.y, p.z);
}

GLuint nameOf(std::uint64_t value)
{
    return GLuint(value & 0xFFFFFFFFu);
}

// Room for the hit records of every point a 5 x 5 pixel pick can meet in a
// dense cloud; an overflowing pick would count as no hit.
constexpr int kSelectBufferSize = 4 * 262144;

}  // namespace

Visualizer3D::Visualizer3D(QWidget* parent)
    : QGLViewer(parent), builder_([this](unsigned flags) { rebuild(flags); })
{
    // A point is drawn under a single name, so its hit record takes four values and the buffer
    // holds 262144 of them.
    setSelectBufferSize(kSelectBufferSize);
    // The viewer's own defaults would close every window of the program on
    // Escape and write its state file into the working folder on closing;
    // the view is a tab of the program's window, not a program of its own.
    setShortcut(EXIT_VIEWER, 0);
    setStateFileName(QString());
}

Visualizer3D::~Visualizer3D() = default;

bool Visualizer3D::setRadius(float radius)
{
    onGuiThread([this, radius] { camera()->setSceneRadius(radius); });
    return true;
}

bool Visualizer3D::updateFrame()
{
    // The flag travels with the rebuild, so the view is placed by the extent of the freshly built
    // scene and not by the previous one.
    builder_.request(PlaceView);
    return true;
}

bool Visualizer3D::setMap(const SPtr<Tarnel::Map>& map)
{
    {
        std::lock_guard<std::mutex> guard(mapLock_);
        map_ = map;
        // Counts calls, not distinct maps: setting the same map again also lets the next placement
        // send the camera home.
        ++mapGeneration_;
    }
    builder_.request(0);
    return true;
}

bool Visualizer3D::setCurrentFrame(const SPtr<Tarnel::MapFrame>& frame)
{
    // Works on a copy of the pointer, so the map lock is not held while the scene reads the map;
    // without a map the frame is dropped.
    const SPtr<Tarnel::Map> held = map();
    if (held) {
        scene_.setCurrentFrame(held, frame);
        repaintSoon();
    }
    return true;
}

bool Visualizer3D::spare()
{
    return false;
}

void Visualizer3D::clearMap()
{
    {
        std::lock_guard<std::mutex> guard(mapLock_);
        map_.reset();
        ++mapGeneration_;
    }
    selection_ = 0;
    // A map point's window belongs to the project it was picked in.
    pointWindow_.reset();
    // Through the builder, after any rebuild from the old map still under
    // way, so that none puts the old scene back.
    builder_.request(ClearScene);
}

void Visualizer3D::goHome()
{
    onGuiThread([this] {
        // A camera the user let go of while turning it keeps spinning, and
        // would carry on from the home pose.
        camera()->frame()->stopSpinning();
        placeCameraHome(scene_.view());
        update();
    });
}

void Visualizer3D::setViewCenter(const Point3d& center)
{
    onGuiThread([this, center] { setSceneCenter(vec(center)); });
}

void Visualizer3D::setCameraPose(const Tarnel::SE3& pose)
{
    onGuiThread([this, pose] {
        placeCamera(pose.translation, pose.rotation);
        update();
    });
}

SPtr<Tarnel::Map> Visualizer3D::map() const
{
    std::lock_guard<std::mutex> guard(mapLock_);
    return map_;
}

void Visualizer3D::rebuild(unsigned flags)
{
    // Map and generation are read under one lock, so the number stored below belongs to the map
    // that was built.
    SPtr<Tarnel::Map> held;
    std::uint64_t generation;
    {
        std::lock_guard<std::mutex> guard(mapLock_);
        held = map_;
        generation = mapGeneration_;
    }
    // Clearing comes before updating. After clearMap the map is null and update changes nothing,
    // so the scene stays empty; a map set in the meantime is built straight into the cleared
    // scene.
    if (flags & ClearScene)
        scene_.clear();
    scene_.update(held);
    // Stored before the placement flag is raised, because applyScene reads the generation once it
    // sees that flag.
    builtGeneration_ = generation;
    if (flags & PlaceView)
        placeViewPending_ = true;
    // Only the rebuild that finds the flag down posts: three rebuilds finishing while the GUI
    // thread is busy lead to one apply step.
    if (!applyPosted_.exchange(true))
        QMetaObject::invokeMethod(this, [this] { applyScene(); }, Qt::QueuedConnection);
}

void Visualizer3D::applyScene()
{
    // Lowered before the scene is read, so a rebuild that ends during this call posts another step
    // and its result is not missed.
    applyPosted_ = false;
    if (placeViewPending_.exchange(false)) {
        const SceneView view = scene_.view();
        setSceneCenter(vec(view.center));
        // A scene of no extent (no map, or nothing in it) leaves the camera
        // where the user put it.
        if (view.radius > 0.001) {
            // The viewer derives its clipping planes from this radius, so the tenfold value keeps
            // things well beyond the frames' extent from being cut off.
            camera()->setSceneRadius(view.radius * 10);
            const std::uint64_t generation = builtGeneration_;
            // The camera goes home once per generation. Later placements of the same map refresh
            // the centre and radius but leave the viewpoint the user has chosen.
            if (homedGeneration_ != generation) {
                placeCameraHome(view);
                homedGeneration_ = generation;
            }
        }
    }
    update();
    Q_EMIT sceneApplied();
}

void Visualizer3D::placeCamera(const Point3d& position, const Tarnel::SO3& r)
{
    camera()->setPosition(vec(position));
    // The engine's camera has y down and looks along +z, the viewer's has y up and looks along -z.
    // This is the rotation r followed by a half turn about the camera's x axis, in the order x, y,
    // z, w: the identity becomes (1, 0, 0, 0).
    camera()->setOrientation(qglviewer::Quaternion(r.w, r.z, -r.y, -r.x));
}

void Visualizer3D::placeCameraHome(const SceneView& view)
{
    if (view.radius <= 0.001) {
        placeCamera(view.homePosition, view.homeRotation);
        return;
    }
    // The scene's sphere fits the narrower of the two fields of view.
    const double halfAngle =
        0.5 * std::min(camera()->fieldOfView(), double(camera()->horizontalFieldOfView()));
    // The sine, not the tangent, makes the edge of the view touch the sphere: a radius of 10 and a
    // half angle of 30 degrees put the camera 20 away.
    const double distance = view.radius / std::sin(halfAngle);
    placeCamera(view.center - view.homeRotation * Point3d(0, 0, 1) * distance, view.homeRotation);
}

// On the GUI thread the work is done on return; from another thread it is only queued. It runs
// after the caller has gone on, so callers capture their arguments by value.
void Visualizer3D::onGuiThread(std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void Visualizer3D::repaintSoon()
{
    if (QThread::currentThread() == thread()) {
        update();
        return;
    }
    if (!repaintPosted_.exchange(true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Lowered before the update, so that a change arriving from now on posts its own
                // repaint.
                repaintPosted_ = false;
                update();
            },
            Qt::QueuedConnection);
    }
}

void Visualizer3D::initializeGL()
{
    // Has to be set before glewInit, which then loads entry points even where the driver does not
    // list their extension.
    glewExperimental = GL_TRUE;
    glewInit();
    // A widget moved to another window gets a new context.
    scene_.forgetBuffers();
    QGLViewer::initializeGL();
}

void Visualizer3D::draw()
{
    scene_.draw();
    drawSelection();
}

void Visualizer3D::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::ControlModifier) {
        QGLViewer::mousePressEvent(event);
        return;
    }
    // pointUnderPixel reads the depth buffer, which needs this view's context to be current
    // outside of a paint.
    makeCurrent();
    bool found = false;
    const qglviewer::Vec spot = camera()->pointUnderPixel(event->pos(), found);
    selection_ = 0;
    if (!found) {
        QGLViewer::mousePressEvent(event);
        return;
    }
    setSelectRegionWidth(5);
    setSelectRegionHeight(5);
    // Runs the whole selection pass before returning, so the selection is already set when the
    // repaint is asked for.
    select(event->pos());
    update();
    setSceneCenter(spot);
}

void Visualizer3D::beginSelection(const QPoint& point)
{
    // Kept because drawWithNames gets no argument but needs the pixel to build its pick region.
    pickPixel_ = point;
    QGLViewer::beginSelection(point);
}

void Visualizer3D::drawWithNames()
{
    const SPtr<Tarnel::Map> held = map();
    if (!held)
        return;
    std::vector<SPtr<Tarnel::MapPoint>> points;
    if (!held->points(points))
        return;
    glDisable(GL_LIGHTING);
    glLineWidth(3.5f);
    glPointSize(3.5f);
    GLdouble modelViewProjection[16];
    camera()->getModelViewProjectionMatrix(modelViewProjection);
    // The region is 5 pixels wide, so half of it rounds down to 2; with PickRegion's margin of 8,
    // points up to 10 pixels away are still drawn.
    const PickRegion region(modelViewProjection, camera()->screenWidth(), camera()->screenHeight(), pickPixel_.x(),
                            pickPixel_.y(), selectRegionWidth() / 2, selectRegionHeight() / 2);
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i])
            continue;
        const Point3d position = points[i]->position();
        if (!region.mayHit(position))
            continue;
        // Names cannot change between glBegin and glEnd, so each point needs a glBegin of its own.
        glPushName(nameOf(kPointNameOffset + i));
        glBegin(GL_POINTS);
        vertex(position);
        glEnd();
        glPopName();
    }

    std::vector<SPtr<Tarnel::MapFrame>> frames;
    if (!held->frames(frames))
        return;
    Tarnel::Camera lens = scene_.camera();
    // The scene has no valid camera until it has drawn a frustum, and unprojecting the corners
    // needs one.
    if (!lens.isValid())
        lens = defaultSceneCamera();
    const auto directions = cornerDirections(lens);
    const double sceneRadius = scene_.view().radius;
    for (const auto& frame : frames) {
        if (!frame)
            continue;
        const Tarnel::SIM3 pose = frame->pose();
        // Picking quads lie half as deep as the drawn frustums.
        const double depth = frustumDepth(pose.scale * 0.1, sceneRadius) / 2;
        const auto c = frustumCorners(directions, pose.rotation, pose.translation, depth);
        glPushName(nameOf(frame->_id));
        glBegin(GL_QUADS);
        vertex(c[0]);
        vertex(c[1]);
        // The corners come row by row, so the last two are swapped to walk around the outline;
        // otherwise the quad would cross itself.
        vertex(c[3]);
        vertex(c[2]);
        glEnd();
        glPopName();
    }
}

void Visualizer3D::endSelection(const QPoint& /*point*/)
{
    glFlush();
    // Leaving selection mode is what returns the hit count; it is -1 when the buffer overflowed,
    // which nearestHitName treats as no hit.
    const GLint hits = glRenderMode(GL_RENDER);
    const std::optional<unsigned> hit = nearestHitName(selectBuffer(), size_t(selectBufferSize()), hits);
    if (!hit) {
        setSelectedName(-1);
        selection_ = -1;
        return;
    }
    setSelectedName(int(*hit));
    // Read as a signed 32-bit value, the name 0xFFFFFFFF becomes -1, the same value as no hit.
    selection_ = std::int64_t(std::int32_t(*hit));
    if (selection_ == 0)
        return;
    const SPtr<Tarnel::Map> held = map();
    // Names below the offset belong to frames, which get lines in drawSelection but no window.
    if (!held || selection_ < std::int64_t(kPointNameOffset))
        return;
    const SPtr<Tarnel::MapPoint> point = held->point(std::uint64_t(selection_) - kPointNameOffset);
    if (point)
        pointWindow_ = std::make_shared<MapPointWidget>(held, point);
}

void Visualizer3D::drawSelection()
{
    const SPtr<Tarnel::Map> held = map();
    if (selection_ == 0 || selection_ == -1 || !held)
        return;
    // The ends are collected before glBegin, so the early returns cannot leave a primitive open.
    std::vector<std::pair<Point3d, Point3d>> lines;
    if (selection_ < std::int64_t(kPointNameOffset)) {
        const SPtr<Tarnel::MapFrame> frame = held->frame(std::uint64_t(selection_));
        if (!frame)
            return;
        std::map<std::uint64_t, int> observed;
        frame->observations(observed);
        const Point3d from = frame->pose().translation;
        // An observation whose point the map cannot find is skipped, so each stored line has both
        // ends.
        for (const auto& entry : observed)
            if (const SPtr<Tarnel::MapPoint> point = held->point(entry.first))
                lines.emplace_back(from, point->position());
    } else {
        const SPtr<Tarnel::MapPoint> point = held->point(std::uint64_t(selection_) - kPointNameOffset);
        if (!point)
            return;
        const Point3d from = point->position();
        std::map<std::uint64_t, int> observers;
        point->observations(observers);
        for (const auto& entry : observers)
            if (const SPtr<Tarnel::MapFrame> frame = held->frame(entry.first))
                lines.emplace_back(from, frame->pose().translation);
    }
    glDisable(GL_LIGHTING);
    glLineWidth(0.5f);
    glColor3f(0, 1, 0);
    glBegin(GL_LINES);
    for (const auto& line : lines) {
        vertex(line.first);
        vertex(line.second);
    }
    glEnd();
}
