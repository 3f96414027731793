// The peak memory of opening a drone ortho of 30,000 x 30,000 pixels with no
// reduced-resolution copy (read whole and reduced to a quarter on the way)
// through the stand-in engine, against the bound: the peak of opening the
// largest ortho the mosaic exports, 8192 x 8192 pixels, shown whole. Each
// open runs in a process of its own, forked from this one before it started
// a thread, and lasts until the engine handed out its mosaic, as a user has
// it with "Tessara.CacheMB" at its default. Both are opaque, in tiles of
// 256, and shown at zoom level 19. Goal: at most 1. Likewise a drone ortho
// of 12,000 x 12,000 pixels of 10 cm, no zoom level's size, resampled onto
// the finest level that keeps within the bound: goal at most 1.

#include "bench/support/BenchGoal.h"
#include "framework/config/Config.h"
#include "framework/core/GObjectHandle.h"
#include "framework/core/TileManager.h"
#include "project/engine/EngineLoader.h"
#include "project/engine/OrvaneSystem.h"
#include "tests/support/tiff/TiffFixtures.h"

#include <QByteArray>

#include <tiffio.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kLarge = 30000;
constexpr std::uint32_t kBound = 8192;
constexpr std::uint32_t kTile = orvane::test::TiledTiffWriter::kTile;

constexpr std::uint32_t kFine = 12000;

// An opaque picture of the given side with the world file `world`: every
// tile the same ground, written compressed once.
bool writeOrtho(const std::string& file, std::uint32_t side, const std::string& worldText)
{
    TIFF* tif = TIFFOpen(file.c_str(), "w8");
    if (!tif)
        return false;
    orvane::test::TiledTiffWriter writer(tif, {side, side, false, false});
    QByteArray ground(int(writer.tileBytes()), '\0');
    for (int i = 0; i < ground.size() / 3; ++i) {
        ground[i * 3] = char(60 + i % 97);
        ground[i * 3 + 1] = char(90 + (i / int(kTile)) % 61);
        ground[i * 3 + 2] = char(40 + (i * 7) % 53);
    }
    const QByteArray compressed = orvane::test::TiledTiffWriter::deflated(ground);
    bool written = true;
    for (std::uint32_t y = 0; y < side && written; y += kTile)
        for (std::uint32_t x = 0; x < side && written; x += kTile)
            written = writer.writeRawTile(x, y, compressed);
    written = written && writer.finish();
    TIFFClose(tif);
    std::ofstream world(file.substr(0, file.size() - 4) + ".tfw");
    world << worldText;
    return written && bool(world);
}

// The world file of a picture at the zoom level in Web Mercator near
// 30 N 120 E.
std::string onZoomLevel(int zoom)
{
    const auto left = (long long)std::floor((120.0 + 180) / 360 * std::ldexp(256.0, zoom));
    const auto top = (long long)std::floor(0.4125 * std::ldexp(256.0, zoom));
    return orvane::test::worldFileText(zoom, left, top);
}

// The world file of a picture of 10 cm pixels there.
std::string tenCentimetres()
{
    return "0.1\n0\n0\n-0.1\n13358338.9\n3503549.8\n";
}

// Waits for the engine's mosaic.
class MosaicCatcher : public Tarnel::GObjectHandle {
public:
    void handle(const SPtr<Tarnel::GObject>& object) override
    {
        if (!std::dynamic_pointer_cast<Tarnel::TileManager>(object))
            return;
        std::lock_guard<std::mutex> guard(lock_);
        caught_ = true;
        changed_.notify_all();
    }
    bool wait()
    {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, std::chrono::minutes(10), [this] { return caught_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool caught_ = false;
};

// Opens the ortho in an engine of a child process until the mosaic comes:
// the child's peak resident memory in MB, negative when it failed.
double peakOpenMB(const std::string& file, double& seconds)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("TARNEL_LIBRARY_PATH", ORVANE_SDK_DIR, 1);
        SPtr<OrvaneSystem> engine = createOrvaneSystem();
        if (!engine)
            ::_exit(1);
        Tarnel::Config store;
        store.Insert("Tessara.Coordinate", "GPS");
        store.Insert("Tessara.MaxZoom", "19");
        store.Insert("Tessara.MinZoom", "15");
        engine->call("SetConfig", &store);
        MosaicCatcher catcher;
        engine->setObjectHandle(&catcher);
        std::string path = file;
        engine->call("Open", &path);
        ::_exit(catcher.wait() ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return double(usage.ru_maxrss) / 1024;
}

}  // namespace

int main()
{
    const std::string folder = std::filesystem::temp_directory_path().string() + "/orvane-bench-ortho";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string large = folder + "/large.tif", bound = folder + "/bound.tif", fine = folder + "/fine.tif";
    BenchGoals goals;
    const char* row = "peak memory opening a 30000 x 30000 ortho without reduced copies / opening an 8192 x 8192 one";
    const char* fineRow = "peak memory opening a 12000 x 12000 ortho of 10 cm, resampled / opening an 8192 x 8192 one";
    if (!writeOrtho(large, kLarge, onZoomLevel(21)) || !writeOrtho(bound, kBound, onZoomLevel(19)) ||
        !writeOrtho(fine, kFine, tenCentimetres())) {
        goals.broken(row);
        goals.broken(fineRow);
        return goals.exitCode();
    }
    double largeSeconds = 0, boundSeconds = 0, fineSeconds = 0;
    const double boundMB = peakOpenMB(bound, boundSeconds);
    const double largeMB = peakOpenMB(large, largeSeconds);
    const double fineMB = peakOpenMB(fine, fineSeconds);
    std::filesystem::remove_all(folder);
    if (boundMB <= 0 || largeMB <= 0 || fineMB <= 0) {
        goals.broken(row);
        goals.broken(fineRow);
        return goals.exitCode();
    }
    std::printf("8192 x 8192: %.0f MB at its peak, open in %.1f s; 30000 x 30000: %.0f MB, open in %.1f s; "
                "12000 x 12000 of 10 cm: %.0f MB, open in %.1f s\n",
                boundMB, boundSeconds, largeMB, largeSeconds, fineMB, fineSeconds);
    goals.check(row, largeMB / boundMB, 1.0);
    goals.check(fineRow, fineMB / boundMB, 1.0);
    return goals.exitCode();
}
