#pragma once
// What the stand-in engine's tests share: the engine loaded as the program
// loads it, a frame with a fix, a camera and a picture, and a handle that
// collects what the engine hands out.

#include "framework/core/GObjectHandle.h"
#include "framework/core/MapFrame.h"
#include "framework/core/Map.h"
#include "framework/core/TileManager.h"
#include "framework/config/Config.h"
#include "framework/logging/LogSink.h"
#include "project/engine/OrvaneSystem.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvane::test {

// libOrvaneSDK from the program folder; fails the test when it is missing.
SPtr<OrvaneSystem> loadEngine();

class Collector;
// libOrvaneSDK given the store with "SetConfig" and the collector as its
// handle; empty, failing the test, when it is missing.
SPtr<OrvaneSystem> startEngine(Tarnel::Config& store, Collector& collector);

// A store for "SetConfig" with plain Web-Mercator tiles at the given levels.
void configureEngine(Tarnel::Config& store, const std::string& coordinate = "GPS", int maxZoom = 19,
                     int minZoom = 17);

// Four coloured quarters, in the layout frames give (type 24,
// blue-green-red-alpha): top-left red, top-right blue, bottom-left green,
// bottom-right yellow.
Tarnel::GImage quarteredPicture(int width, int height);
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& out, const Rgba& colour);
inline const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255};
// A pixel of a type-24 picture.
Rgba pixelAt(const Tarnel::GImage& image, int x, int y);

// The web-map tile holding a point, from the tiling's own definition.
struct TileIndex {
    int x, y;
};
TileIndex webMercatorTile(double lat, double lng, int zoom);

class TestFrame : public Tarnel::MapFrame {
public:
    TestFrame(std::uint64_t id, Tarnel::GImage picture);

    std::string type() override { return "TestFrame"; }
    void call(const std::string& command, void* argument) override;
    Tarnel::Camera camera(int) override { return camera_; }
    Tarnel::GImage image(int, int) override;
    bool lonLatAlt(Point3d& out, int) override;
    bool height(Point2d& out, int) override;
    bool pitchYawRoll(Point3d& out, int) override;

    // Set before the frame goes to the engine.
    std::optional<Point3d> fix;  // longitude, latitude, altitude
    std::optional<double> heightAboveGround;
    // With a yaw the frame has an attitude: pitch and roll as set here.
    std::optional<double> yaw;
    double pitch = -90;
    double roll = 0;
    std::string path;
    Tarnel::Camera camera_;
    std::atomic<int> releases{0};

private:
    Tarnel::GImage picture_;
};

// A 64 x 48 quartered picture seen by a pinhole camera with focal length 40,
// flown height metres above the ground at the given place.
SPtr<TestFrame> nadirFrame(std::uint64_t id, double lat, double lng, double height);
// A frame of a live stream, without a file: a quartered width x height
// picture seen straight down from 50 m, about a metre north of the frame
// with the id before.
SPtr<TestFrame> liveFrame(std::uint64_t id, int width, int height);

class Collector : public Tarnel::GObjectHandle {
public:
    struct Item {
        SPtr<Tarnel::GObject> object;
        std::thread::id thread;
    };

    void handle(const SPtr<Tarnel::GObject>& object) override;
    // Waits up to a minute until the items satisfy the test; false on
    // time-out.
    bool waitUntil(const std::function<bool(const std::vector<Item>&)>& done);
    bool waitForCount(std::size_t count);
    std::vector<Item> items();

    template <typename T>
    std::vector<SPtr<T>> all()
    {
        std::vector<SPtr<T>> found;
        for (const Item& item : items())
            if (auto object = std::dynamic_pointer_cast<T>(item.object))
                found.push_back(object);
        return found;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Item> items_;
};

// Everything the engine hands out for one frame comes as five objects.
constexpr std::size_t kResultsPerFrame = 5;

// The engine's log, as the window's log pane gets it.
class CapturingSink : public logging::LogSink {
public:
    void send(int, const char*, const char*, int, const struct ::tm*, const char* message, size_t length) override;
    std::string text();
    // Until the engine's log holds `message`; false when the deadline passed
    // first. The engine reports from its own threads.
    bool waitFor(const std::string& message, std::chrono::seconds deadline = std::chrono::seconds(30));
    // The engine's thread that logs a message holding `message` waits in
    // the sink until release(), so that a test acts while the engine stands
    // at that point of its work.
    void holdAt(const std::string& message);
    void release();

private:
    std::mutex lock_;
    std::condition_variable sent_;
    std::string text_;
    std::string holdAt_;
    bool released_ = false;
};

// An engine that logs into a capturing sink and hands its results to a
// collector, given the store with "SetConfig" when there is one; it goes
// first, before either.
struct LoggingEngine {
    explicit LoggingEngine(Tarnel::Config* store = nullptr);

    CapturingSink sink;
    Collector collector;
    SPtr<OrvaneSystem> engine = loadEngine();
};

// Has the engine open a file, as the window does.
void openFile(OrvaneSystem& engine, const std::string& path);

}  // namespace orvane::test
