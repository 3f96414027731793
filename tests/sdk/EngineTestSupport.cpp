/*
 * Gives the engine tests their input and catches the engine's output. A test hands over frames
 * with the fix, height, attitude and camera it chose; the engine calls back into a Collector with
 * results and a CapturingSink with log text. Both guard their data with a mutex and wake waiters
 * through a condition variable, so tests can wait for a state instead of sleeping. Frame fields
 * are read without a lock and must be set before processFrame.
 */
#include "tests/sdk/EngineTestSupport.h"

#include "project/engine/EngineLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orvane::test {

SPtr<OrvaneSystem> loadEngine()
{
    ::setenv("TARNEL_LIBRARY_PATH", ORVANE_SDK_DIR, 1);
    SPtr<OrvaneSystem> engine = createOrvaneSystem();
    // A failed EXPECT does not stop the test, so callers get the null pointer and must check it.
    EXPECT_NE(engine, nullptr) << "libOrvaneSDK.so not loadable from " << ORVANE_SDK_DIR;
    return engine;
}

SPtr<OrvaneSystem> startEngine(Tarnel::Config& store, Collector& collector)
{
    SPtr<OrvaneSystem> engine = loadEngine();
    if (engine) {
        engine->call("SetConfig", &store);
        engine->setObjectHandle(&collector);
    }
    return engine;
}

void configureEngine(Tarnel::Config& store, const std::string& coordinate, int maxZoom, int minZoom)
{
    store.Insert("Tessara.Coordinate", coordinate);
    store.Insert("Tessara.MaxZoom", std::to_string(maxZoom));
    store.Insert("Tessara.MinZoom", std::to_string(minZoom));
}

Tarnel::GImage quarteredPicture(int width, int height)
{
    Tarnel::GImage image(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            const Rgba c = bottom ? (right ? kYellow : kGreen) : (right ? kBlue : kRed);
            // Four bytes a pixel with no gap between rows: pixel (40, 10) of a 64 x 48 picture is
            // blue and starts at byte (10 * 64 + 40) * 4 = 2720.
            unsigned char* p = image.data + (std::size_t(y) * width + x) * 4;
            p[0] = static_cast<unsigned char>(c.b);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.r);
            p[3] = 255;
        }
    }
    return image;
}

Rgba pixelAt(const Tarnel::GImage& image, int x, int y)
{
    const unsigned char* p = image.data + (std::size_t(y) * image.cols + x) * 4;
    return {p[2], p[1], p[0], p[3]};
}

std::ostream& operator<<(std::ostream& out, const Rgba& colour)
{
    return out << "rgba(" << colour.r << ", " << colour.g << ", " << colour.b << ", " << colour.a << ")";
}

// x counts tiles eastwards from 180 degrees west, y southwards from the projection's northern
// edge. Latitude 30, longitude 120 at zoom 3 gives n = 8, then 6.67 and 3.30, cut down to tile (6,
// 3).
TileIndex webMercatorTile(double lat, double lng, int zoom)
{
    const double n = std::ldexp(1.0, zoom);
    return {int((lng + 180) / 360 * n), int((1 - std::asinh(std::tan(lat * M_PI / 180)) / M_PI) / 2 * n)};
}

TestFrame::TestFrame(std::uint64_t id, Tarnel::GImage picture) : MapFrame(id, double(id)), picture_(picture) {}

// Releases are only counted and the picture is kept, so image() still works afterwards. An empty
// path is written out too, telling that the frame has no file.
void TestFrame::call(const std::string& command, void* argument)
{
    if (command == "GetImagePath" && argument)
        *static_cast<std::string*>(argument) = path;
    else if (command == "ReleaseImage")
        ++releases;
}

Tarnel::GImage TestFrame::image(int, int)
{
    std::lock_guard<std::mutex> guard(_lock);
    return picture_;
}

bool TestFrame::lonLatAlt(Point3d& out, int)
{
    if (fix)
        out = *fix;
    return bool(fix);
}

bool TestFrame::height(Point2d& out, int)
{
    if (heightAboveGround)
        out = {*heightAboveGround, 1};
    return bool(heightAboveGround);
}

// The yaw alone decides whether there is an attitude; without it pitch and roll are ignored and
// out is left as it was.
bool TestFrame::pitchYawRoll(Point3d& out, int)
{
    if (yaw)
        out = {pitch, *yaw, roll};
    return bool(yaw);
}

SPtr<TestFrame> nadirFrame(std::uint64_t id, double lat, double lng, double height)
{
    auto frame = std::make_shared<TestFrame>(id, quarteredPicture(64, 48));
    frame->fix = Point3d(lng, lat, 400 + height);
    frame->heightAboveGround = height;
    // Width, height, two focal lengths, then the principal point. From 50 m the picture covers 64
    // / 40 * 50 = 80 m by 60 m.
    frame->camera_ = Tarnel::Camera({64, 48, 40, 40, 32, 24});
    return frame;
}

SPtr<TestFrame> liveFrame(std::uint64_t id, int width, int height)
{
    auto frame = std::make_shared<TestFrame>(id, quarteredPicture(width, height));
    frame->fix = Point3d(108.9, 34.2 + double(id) * 1e-5, 450);
    frame->heightAboveGround = 50;
    // Tied to the width, so that from 50 m a picture of any size covers 50 / 0.6, about 83 m,
    // across.
    const double focal = 0.6 * width;
    frame->camera_ = Tarnel::Camera({double(width), double(height), focal, focal, width / 2.0, height / 2.0});
    return frame;
}

void Collector::handle(const SPtr<Tarnel::GObject>& object)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        items_.push_back({object, std::this_thread::get_id()});
    }
    changed_.notify_all();
}

// The test runs with lock_ held, so it must use the vector it is given; calling items() or all()
// from it would deadlock.
bool Collector::waitUntil(const std::function<bool(const std::vector<Item>&)>& done)
{
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::seconds(60), [&] { return done(items_); });
}

bool Collector::waitForCount(std::size_t count)
{
    return waitUntil([count](const std::vector<Item>& items) { return items.size() >= count; });
}

std::vector<Collector::Item> Collector::items()
{
    std::lock_guard<std::mutex> guard(lock_);
    return items_;
}

void CapturingSink::send(int, const char*, const char*, int, const struct ::tm*, const char* message, size_t length)
{
    std::unique_lock<std::mutex> guard(lock_);
    const std::string line(message, length);
    text_ += line;
    // Waiters are woken before the hold, so waitFor() can see the very message that stops this
    // thread. The wait below gives up lock_, which lets text() and release() in, but has no time
    // limit: a test that holds must release.
    sent_.notify_all();
    if (!holdAt_.empty() && line.find(holdAt_) != std::string::npos)
        sent_.wait(guard, [this] { return released_; });
}

std::string CapturingSink::text()
{
    std::lock_guard<std::mutex> guard(lock_);
    return text_;
}

bool CapturingSink::waitFor(const std::string& message, std::chrono::seconds deadline)
{
    std::unique_lock<std::mutex> guard(lock_);
    return sent_.wait_for(guard, deadline, [&] { return text_.find(message) != std::string::npos; });
}

void CapturingSink::holdAt(const std::string& message)
{
    std::lock_guard<std::mutex> guard(lock_);
    holdAt_ = message;
}

void CapturingSink::release()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Never set back, so after one release no later message is held.
        released_ = true;
    }
    sent_.notify_all();
}

LoggingEngine::LoggingEngine(Tarnel::Config* store)
{
    if (!engine)
        return;
    // The sink goes in before the store, so that it also gets what the engine logs while taking
    // the settings.
    engine->call("AddLogSink", &sink);
    if (store)
        engine->call("SetConfig", store);
    engine->setObjectHandle(&collector);
}

void openFile(OrvaneSystem& engine, const std::string& path)
{
    std::string argument = path;
    engine.call("Open", &argument);
}

}  // namespace orvane::test
