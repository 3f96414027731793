// Opening an image list of 100 drone-sized JPEGs with their thumbnails,
// against libjpeg-turbo's `djpeg -scale 1/8` decoding the same files on
// every core (`xargs -P $(nproc)`), in three runs taken in turn. Goal: at
// most 1.2 times the peer.

#include "bench/support/BenchTimer.h"
#include "bench/support/BenchGoal.h"
#include "bench/support/DronePhotos.h"
#include "project/dataset/DatasetImages.h"

#include <cstdio>
#include <filesystem>

int main()
{
    constexpr int kImages = 100;
    if (!bench::haveTools({"djpeg", "exiftool", "xargs"}))
        return 1;
    const std::string folder = std::filesystem::temp_directory_path().string() + "/orvane-bench-dataset";
    const std::vector<std::string> files = bench::makeDronePhotos(folder, kImages);
    if (files.empty()) {
        std::fprintf(stderr, "cannot make the photos\n");
        return 1;
    }
    const std::string list = bench::writeImageList(folder, files);
    const std::string peerCommand = "ls '" + folder + "'/img*.jpg | xargs -P \"$(nproc)\" -n 1 djpeg -scale 1/8 "
                                    "-outfile /dev/null";

    bool ok = true;
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double ours = bestSeconds(1, [&] {
            DatasetImages dataset;
            std::vector<SPtr<Tarnel::MapFrame>> frames;
            ok = ok && dataset.open(list) && dataset.frames(frames) && frames.size() == files.size() &&
                 frames.back()->image(1, 0).cols == 128;
        });
        const double peer = bestSeconds(1, [&] { ok = ok && bench::runCommand(peerCommand); });
        std::printf("run %d: DatasetImages::open %.3f s, xargs -P djpeg -scale 1/8 %.3f s\n", run + 1, ours, peer);
        ratios.push_back(ours / peer);
    }
    std::filesystem::remove_all(folder);
    BenchGoals goals;
    const char* const row = "opening 100 12-MP JPEGs with thumbnails / xargs -P djpeg -scale 1/8";
    if (ok)
        goals.checkRuns(row, ratios, 1.2);
    else
        goals.broken(row);
    return goals.exitCode();
}
