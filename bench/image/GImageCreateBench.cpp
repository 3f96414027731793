// GImage::create copying a 4000 x 3000 x 3 picture, against a plain memcpy
// of the same bytes into memory that is already mapped (the floor: create
// must also allocate). memcpy into a fresh malloc block is printed beside it,
// to show what the page faults of fresh memory cost.

#include "bench/support/BenchGoal.h"
#include "bench/support/BenchTimer.h"

#include "framework/image/GImage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kCols = 4000;
constexpr int kRows = 3000;
constexpr int kType = 16;
constexpr size_t kBytes = size_t(kCols) * kRows * 3;
constexpr int kRounds = 40;

}  // namespace

int main()
{
    std::vector<unsigned char> source(kBytes);
    for (size_t i = 0; i < kBytes; ++i)
        source[i] = static_cast<unsigned char>(i * 31 + 7);
    std::vector<unsigned char> warm(kBytes, 1);
    volatile unsigned sink = 0;

    const double create = bestSeconds(kRounds, [&] {
        Tarnel::GImage image;
        image.create(kCols, kRows, kType, source.data());
        sink = sink + image.data[kBytes - 1];
    });
    const double freshCopy = bestSeconds(kRounds, [&] {
        auto* target = static_cast<unsigned char*>(std::malloc(kBytes));
        std::memcpy(target, source.data(), kBytes);
        sink = sink + target[kBytes - 1];
        std::free(target);
    });
    const double warmCopy = bestSeconds(kRounds, [&] {
        std::memcpy(warm.data(), source.data(), kBytes);
        sink = sink + warm[kBytes - 1];
    });

    std::printf("GImage::create %dx%dx3 (%zu bytes), best of %d\n", kCols, kRows, kBytes, kRounds);
    std::printf("  create:                        %8.3f ms\n", create * 1e3);
    std::printf("  memcpy:                        %8.3f ms\n", warmCopy * 1e3);
    std::printf("  malloc + memcpy + free:        %8.3f ms\n", freshCopy * 1e3);
    const double ratio = create / warmCopy;
    std::printf("ratio create / (malloc + memcpy + free): %.2f\n", create / freshCopy);
    BenchGoals goals;
    goals.check("GImage::create / memcpy", ratio, 1.5);
    return goals.exitCode();
}
