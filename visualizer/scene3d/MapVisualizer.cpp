/*
 * Keeps a drawable copy of the map's scene and draws it with OpenGL. update(), clear() and
 * setCurrentFrame() prepare their data first, then swap it in under lock_ and raise dirty flags;
 * they make no GL calls. draw() needs a current GL context: it holds the same lock while it
 * uploads flagged arrays to buffers and draws the layers that are switched on. Array positions are
 * relative to origin_, while the current frame's pose and links are not, which decides what is
 * drawn inside the translated matrix.
 */
#include <GL/glew.h>

#include "visualizer/scene3d/MapVisualizer.h"

#include "framework/config/Config.h"
#include "visualizer/scene3d/SceneBuild.h"

#include <chrono>
#include <map>
#include <utility>

namespace {

// A layer counts as on when its setting is absent. Settings are read at each draw, so a change
// shows at the next one.
bool layerOn(const char* name)
{
    return Tarnel::Config::Instance().GetInt(name, 1) != 0;
}

Rgb8 colourOf(const char* name, Rgb8 def)
{
    return Tarnel::Config::Instance().GetVar<Rgb8>(name, def);
}

// An empty array leaves the buffer's old contents in place. They do not show, because draw() takes
// its vertex counts from the arrays and then asks for 0 vertices.
template <typename T>
void uploadArray(unsigned buffer, const std::vector<T>& values)
{
    if (values.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(values.size() * sizeof(T)), values.data(), GL_STATIC_DRAW);
}

// Draws `count` vertices of three components from the buffer, with the
// vertex array on only for this call.
void drawBuffer(unsigned buffer, GLenum componentType, GLenum mode, size_t count)
{
    // The pointer call refers to whichever buffer is bound at that moment, so the bind comes
    // first; nullptr is then an offset of 0 into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexPointer(3, componentType, 0, nullptr);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(mode, 0, GLsizei(count));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void vertex(const Point3d& p)
{
    glVertex3d(p.x, p.y, p.z);
}

}  // namespace

MapVisualizer::MapVisualizer() = default;

MapVisualizer::~MapVisualizer() = default;

void MapVisualizer::update(const SPtr<Tarnel::Map>& map)
{
    if (!map)
        return;
    // Built before the lock is taken, so draws go on with the old scene meanwhile. When the build
    // fails, that scene stays.
    BuiltScene built;
    if (!buildScene(*map, built))
        return;
    {
        std::lock_guard<std::mutex> guard(lock_);
        const auto start = std::chrono::steady_clock::now();
        // The old arrays leave with `built`, after the lock is released.
        std::swap(arrays_, built.arrays);
        dirty_ = true;
        sceneCenter_ = built.center;
        sceneRadius_ = built.radius;
        origin_ = built.origin;
        // Home shows the ground as the 2D map does, north up, along the
        // current frame's line of sight (the newest frame's before one is
        // current) when that looks down.
        const Point3d viewAxis = hasCurrentFrame_ ? currentPose_.rotation * Point3d(0, 0, 1) : built.newestViewAxis;
        homeRotation_ = northUpView(viewAxis, built.ground);
        // Steps back from the centre by one radius against the view direction: centre (0, 0, 0),
        // radius 50 and a view axis of (0, 0, -1) give a home at (0, 0, 50).
        homePosition_ = sceneCenter_ - homeRotation_ * Point3d(0, 0, 1) * sceneRadius_;
        // Measures the work done under the lock, without the build or the wait for the lock.
        lastSwapSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

void MapVisualizer::clear()
{
    // Declared ahead of the guard, so the old contents swapped into them are freed after the lock
    // is released.
    SceneArrays emptied;
    std::vector<Point3d> noLinks;
    std::lock_guard<std::mutex> guard(lock_);
    std::swap(arrays_, emptied);
    std::swap(currentLinks_, noLinks);
    currentPose_ = FramePose();
    hasCurrentFrame_ = false;
    dirty_ = true;
    linksDirty_ = true;
    sceneCenter_ = Point3d();
    origin_ = Point3d();
    sceneRadius_ = 0;
    homeRotation_ = Tarnel::SO3();
    homePosition_ = Point3d();
}

// Stores the frame's pose and one line to each connected frame that the map still has. The home
// view is left as it is; the next update() takes the new line of sight into account. With no map,
// no frame or no connection data, the previous current frame stays.
void MapVisualizer::setCurrentFrame(const SPtr<Tarnel::Map>& map, const SPtr<Tarnel::MapFrame>& frame)
{
    if (!map || !frame)
        return;
    std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>> connected;
    if (!frame->connections(connected))
        return;
    const Tarnel::SIM3 pose = frame->pose();
    std::vector<Point3d> links;
    for (const auto& entry : connected) {
        const SPtr<Tarnel::MapFrame> other = map->frame(entry.first);
        if (!other)
            continue;
        // Two points per link, as GL_LINES pairs them: three connected frames found give six
        // entries.
        links.push_back(pose.translation);
        links.push_back(other->pose().translation);
    }
    std::lock_guard<std::mutex> guard(lock_);
    currentPose_ = {pose.rotation, pose.translation, pose.scale * 0.1};
    hasCurrentFrame_ = true;
    std::swap(currentLinks_, links);
    linksDirty_ = true;
}

SceneView MapVisualizer::view() const
{
    // One lock for all four values, so they belong to the same scene.
    std::lock_guard<std::mutex> guard(lock_);
    return {sceneCenter_, sceneRadius_, homeRotation_, homePosition_};
}

double MapVisualizer::lastSwapSeconds() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return lastSwapSeconds_;
}

Point3d MapVisualizer::origin() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return origin_;
}

Tarnel::Camera MapVisualizer::camera() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return camera_;
}

SceneArrays MapVisualizer::arrays() const
{
    // Copies every array while holding the lock, so a draw or an update waits for it on a large
    // scene.
    std::lock_guard<std::mutex> guard(lock_);
    return arrays_;
}

FramePose MapVisualizer::currentPose() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return currentPose_;
}

std::vector<Point3d> MapVisualizer::currentLinks() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return currentLinks_;
}

std::array<unsigned, MapVisualizer::kBufferCount> MapVisualizer::bufferNames() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return buffers_;
}

// Zeroes the names without deleting the buffers, so no GL context is needed. Both flags are raised
// because the buffers generated next start empty and need every array again.
void MapVisualizer::forgetBuffers()
{
    std::lock_guard<std::mutex> guard(lock_);
    buffers_ = {};
    dirty_ = true;
    linksDirty_ = true;
}

// The caller holds lock_, as draw() does; taking it here again would deadlock.
void MapVisualizer::upload()
{
    // GL never hands out 0 as a buffer name, and all names are generated together, so the first
    // one stands for the whole set.
    if (buffers_[0] == 0)
        glGenBuffers(GLsizei(buffers_.size()), buffers_.data());
    if (dirty_) {
        uploadArray(buffers_[TrajectoryBuffer], arrays_.trajectory);
        uploadArray(buffers_[GpsTrackBuffer], arrays_.gpsTrack);
        uploadArray(buffers_[ConnectionsBuffer], arrays_.connections);
        uploadArray(buffers_[PointsBuffer], arrays_.points);
        uploadArray(buffers_[ColoursBuffer], arrays_.colours);
        dirty_ = false;
    }
    if (linksDirty_) {
        uploadArray(buffers_[LinksBuffer], currentLinks_);
        linksDirty_ = false;
    }
}

void MapVisualizer::draw()
{
    // Returning here leaves the dirty flags raised, so changes made while everything is switched
    // off are uploaded at the next real draw.
    if (!layerOn("SLAM.All"))
        return;
    // Without the buffer functions (a GL too old for them) nothing can be
    // drawn from the arrays.
    if (!glGenBuffers || !glBufferData || !glBindBuffer)
        return;
    std::lock_guard<std::mutex> guard(lock_);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(origin_.x, origin_.y, origin_.z);

    Tarnel::Config& config = Tarnel::Config::Instance();
    const double trajectoryWidth = config.GetDouble("MainWindow.TrajectoryWidth", 2.5);
    const double connectionWidth = config.GetDouble("MainWindow.ConnectionWidth", 1.0);
    const double pointSize = config.GetDouble("MainWindow.PointCloudSize", 2.5);
    const Rgb8 trajectoryColour = colourOf("MainWindow.TrajectoryColor", {255, 255, 0});
    const Rgb8 gpsColour = colourOf("MainWindow.GPSTrajectoryColor", {255, 0, 0});
    const Rgb8 connectionColour = colourOf("MainWindow.ConnectionColor", {0, 255, 255});
    const Rgb8 frameColour = colourOf("MainWindow.FrameColor", {0, 0, 255});
    const Rgb8 currentColour = colourOf("MainWindow.CurrentFrameColor", {255, 0, 0});

    upload();
    // Every layer is drawn in its own colours, unshaded.
    glDisable(GL_LIGHTING);

    if (layerOn("SLAM.Trajectory")) {
        glLineWidth(GLfloat(trajectoryWidth));
        glColor3ub(trajectoryColour.x, trajectoryColour.y, trajectoryColour.z);
        drawBuffer(buffers_[TrajectoryBuffer], GL_FLOAT, GL_LINE_STRIP, arrays_.trajectory.size());
    }
    if (layerOn("SLAM.GPSOffset")) {
        glLineWidth(GLfloat(trajectoryWidth));
        glColor3ub(gpsColour.x, gpsColour.y, gpsColour.z);
        drawBuffer(buffers_[GpsTrackBuffer], GL_FLOAT, GL_LINE_STRIP, arrays_.gpsTrack.size());
    }
    if (layerOn("SLAM.Connects")) {
        glLineWidth(GLfloat(connectionWidth));
        glColor3ub(connectionColour.x, connectionColour.y, connectionColour.z);
        drawBuffer(buffers_[ConnectionsBuffer], GL_FLOAT, GL_LINES, arrays_.connections.size());
    }
    if (layerOn("SLAM.PointCloud")) {
        glPointSize(GLfloat(pointSize));
        // The colour pointer remembers the buffer bound now, so drawBuffer() can bind the
        // positions afterwards without disturbing it.
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[ColoursBuffer]);
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, nullptr);
        glEnableClientState(GL_COLOR_ARRAY);
        drawBuffer(buffers_[PointsBuffer], GL_FLOAT, GL_POINTS, arrays_.points.size());
        // Left enabled, the colour array would override glColor in the drawing that follows.
        glDisableClientState(GL_COLOR_ARRAY);
    }
    // One camera for every glyph: its corner rays are the same for all. The
    // default camera takes an invalid one's place once a glyph is drawn.
    const bool drawFrames = layerOn("SLAM.Frames") && !arrays_.framePoses.empty();
    const bool drawCurrent = layerOn("SLAM.CurrentFrame");
    std::array<Point3d, 4> directions{};
    if (drawFrames || drawCurrent) {
        if (!camera_.isValid())
            camera_ = defaultSceneCamera();
        directions = cornerDirections(camera_);
    }
    if (drawFrames) {
        for (const FramePose& pose : arrays_.framePoses)
            drawFrustum(frameColour, pose, directions);
    }
    // Frame glyphs share the arrays' origin and had to come before this. The current frame and its
    // links are in full coordinates, so they are drawn without the translation.
    glPopMatrix();

    if (drawCurrent) {
        // Works on a copy: the glyph depth depends on the scene radius, which may change after the
        // frame was set, so the stored scale stays untouched.
        FramePose current = currentPose_;
        current.glyphScale = frustumDepth(current.glyphScale, sceneRadius_);
        // The current frame is also one of the map's frames: its frustum
        // lies on that frame's, and shows over it.
        GLint depthTest = GL_LESS;
        glGetIntegerv(GL_DEPTH_FUNC, &depthTest);
        glDepthFunc(GL_LEQUAL);
        drawFrustum(currentColour, current, directions);
        glDepthFunc(GLenum(depthTest));
        // drawFrustum() left its own line width behind, hence the reset; its colour is kept and
        // colours the links too.
        glLineWidth(GLfloat(connectionWidth));
        drawBuffer(buffers_[LinksBuffer], GL_DOUBLE, GL_LINES, currentLinks_.size());
    }
    // With a buffer still bound, later code that passes plain memory to a vertex pointer would
    // have its address read as a buffer offset.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Draws eight lines, four from the camera centre to the corners and four around the image, in the
// coordinates of the current matrix.
void MapVisualizer::drawFrustum(const Rgb8& colour, const FramePose& pose, const std::array<Point3d, 4>& directions)
{
    const auto c = frustumCorners(directions, pose.rotation, pose.translation, pose.glyphScale);
    glLineWidth(2.5f);
    glColor3ub(colour.x, colour.y, colour.z);
    glBegin(GL_LINES);
    for (const Point3d& corner : c) {
        vertex(pose.translation);
        vertex(corner);
    }
    // Around the image: (0, 0), (w, 0), (w, h), (0, h).
    const int ring[] = {0, 1, 3, 2, 0};
    // The corners are stored row by row, so the ring visits 3 before 2; the pairs are 0-1, 1-3,
    // 3-2 and 2-0, and the repeated 0 closes the outline.
    for (int i = 0; i < 4; ++i) {
        vertex(c[ring[i]]);
        vertex(c[ring[i + 1]]);
    }
    glEnd();
}
