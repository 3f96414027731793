// The full 12-MP picture the run thread loads when it takes a photo's frame
// (DatasetImages::grabFrame), against `djpeg` decoding the same file in full,
// photo by photo in turn, in three runs. The engine lets each picture go
// once it has used it, as the stand-in engine does, so the run is in its
// steady state. Goal: at most 1.2 times the peer.

#include "bench/support/BenchGoal.h"
#include "bench/support/DronePhotos.h"
#include "project/dataset/DatasetImages.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main()
{
    constexpr int kPhotos = 12;
    if (!bench::haveTools({"djpeg", "exiftool"}))
        return 1;
    const std::string folder = std::filesystem::temp_directory_path().string() + "/orvane-bench-picture";
    const std::vector<std::string> files = bench::makeDronePhotos(folder, kPhotos);
    if (files.empty()) {
        std::fprintf(stderr, "cannot make the photos\n");
        return 1;
    }
    const std::string list = bench::writeImageList(folder, files);

    bool ok = true;
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        DatasetImages dataset;
        ok = ok && dataset.open(list);
        double ours = 0, peer = 0;
        for (const std::string& file : files) {
            Clock::time_point start = Clock::now();
            const SPtr<Tarnel::MapFrame> frame = dataset.grabFrame();
            ours += secondsSince(start);
            ok = ok && frame && frame->image(0, 0).cols == 4000;
            if (frame)
                frame->call("ReleaseImage", nullptr);
            start = Clock::now();
            ok = ok && bench::runCommand("djpeg -outfile /dev/null '" + file + "'");
            peer += secondsSince(start);
        }
        std::printf("run %d: grabFrame %.1f ms a photo, djpeg %.1f ms a photo\n", run + 1, ours / kPhotos * 1e3,
                    peer / kPhotos * 1e3);
        ratios.push_back(ours / peer);
    }
    std::filesystem::remove_all(folder);
    BenchGoals goals;
    const char* const row = "full 12-MP picture at grabFrame / djpeg full decode";
    if (ok)
        goals.checkRuns(row, ratios, 1.2);
    else
        goals.broken(row);
    return goals.exitCode();
}
