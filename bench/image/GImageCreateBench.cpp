// GImage::create copying a 4000 x 3000 x 3 picture, against a plain memcpy
// of the same bytes into memory that is already mapped (the floor: create
// must also find a buffer). The pictures are made and dropped as frames are,
// so the buffer pool serves them. memcpy into a fresh malloc block is printed
// beside it, to show what the page faults of fresh memory cost here.

#include "bench/support/BenchTimer.h"
#include "bench/support/BenchGoal.h"

#include "framework/image/GImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kCols = 4000;
constexpr int kRows = 3000;
constexpr int kType = 16;
constexpr size_t kBytes = size_t(kCols) * kRows * 3;
constexpr int kRounds = 10;

}  // namespace

int main()
{
    std::vector<unsigned char> source(kBytes);
    for (size_t i = 0; i < kBytes; ++i)
        source[i] = static_cast<unsigned char>(i * 31 + 7);
    std::vector<unsigned char> warm(kBytes, 1);
    volatile unsigned sink = 0;

    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double create = bestSeconds(kRounds, [&] {
            Tarnel::GImage image;
            image.create(kCols, kRows, kType, source.data());
            sink = sink + image.data[kBytes - 1];
        });
        const double warmCopy = bestSeconds(kRounds, [&] {
            std::memcpy(warm.data(), source.data(), kBytes);
            sink = sink + warm[kBytes - 1];
        });
        const double freshCopy = bestSeconds(2, [&] {
            auto* target = static_cast<unsigned char*>(std::malloc(kBytes));
            std::memcpy(target, source.data(), kBytes);
            sink = sink + target[kBytes - 1];
            std::free(target);
        });
        std::printf("run %d: create %.3f ms, memcpy %.3f ms, malloc + memcpy + free %.3f ms\n", run + 1,
                    create * 1e3, warmCopy * 1e3, freshCopy * 1e3);
        ratios.push_back(create / warmCopy);
    }
    BenchGoals goals;
    goals.checkRuns("GImage::create 36 MB / memcpy into mapped memory", ratios, 1.5);
    return goals.exitCode();
}
