// A 300-frame run through the stand-in engine against the pacing floor of
// 10 ms per pass (3.0 s), and resident memory before and after the run.

#include "bench/support/BenchGoal.h"
#include "framework/commands/Commands.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Builds each frame only when it is grabbed and keeps none of them, so the growth that main
// measures holds no frame list of the dataset's own.
class FlightDataset : public OrvaneDataset {
public:
    explicit FlightDataset(int count) : _count(count) {}
    SPtr<Tarnel::MapFrame> grabFrame() override
    {
        // With a count of 300, ids 0 to 299 are handed out; each later call returns null and
        // leaves _next alone, so progress() stays at 1.
        if (_next >= _count)
            return nullptr;
        auto frame = std::make_shared<OrvaneFrame>(_next, 100.0 + _next);
        frame->_gpsAttitude = {108.9, 34.2 + _next * 2e-5, 500, 5, 5, 10, 120, 10, -90, 0, 0, 1, 10, 1};
        frame->_camera = Tarnel::Camera({640, 480, 500, 500, 320, 240});
        frame->setImage(Tarnel::GImage(640, 480, 24), 0);
        ++_next;
        return frame;
    }
    float progress() override { return static_cast<float>(_next) / static_cast<float>(_count); }

private:
    int _count;
    int _next = 0;
};

// Atomic, so that onWindow may set it from another thread while main polls it.
std::atomic<bool> stopped{false};

void onWindow(void*, std::string, std::string parameters)
{
    if (parameters == "System Stop")
        stopped = true;
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // Matches only at the line's start; strtol then skips the blanks and stops at the unit, so
    // "VmRSS:   51200 kB" gives 51200. Without such a line the result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

}  // namespace

int main()
{
    ::setenv("TARNEL_LIBRARY_PATH", ORVANE_SDK_DIR, 1);
    // Registered before the run starts, so that its stop message cannot be missed.
    Tarnel::Commands::Instance().RegisterCommand("MainWindow", &onWindow, nullptr);
    const int frames = 300;
    OrvaneProject project;
    project.setDataset(std::make_shared<FlightDataset>(frames));
    project.config().Insert("Tessara.Coordinate", "GPS");
    const long before = residentKilobytes();
    const auto start = std::chrono::steady_clock::now();
    project.start();
    while (!stopped)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Taken before stop(), so that shutting down does not count as run time.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    project.stop();
    const long after = residentKilobytes();
    // One pass more than there are frames: 301 passes make 3.01 s, and the 1.05 limit allows about
    // 3.16 s.
    const double floor = (frames + 1) * 0.010;
    std::printf("run %.3f s, pacing floor %.3f s, ratio %.3f (goal within 5%%)\n", took.count(), floor,
                took.count() / floor);
    std::printf("resident before %ld kB, after %ld kB, growth %.1f MB (goal <= 50)\n", before, after,
                static_cast<double>(after - before) / 1024.0);
    BenchGoals goals;
    goals.check("300-frame run / pacing floor", took.count() / floor, 1.05);
    // Kilobytes to megabytes, then a share of 50: growth of 25600 kB gives 0.5, and shrinking
    // gives a negative value.
    goals.check("resident growth over a run / 50 MB", static_cast<double>(after - before) / 1024.0 / 50.0, 1);
    return goals.exitCode();
}
