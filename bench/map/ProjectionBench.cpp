// Times MercatorProjection::LatLngToPixel over a million points against the
// bare spherical Mercator formula inlined here, on the same points in the
// same run, and reports the GCJ-02 projection beside them. The library is
// called through the projection base, as the map view calls it.

#include "bench/support/BenchGoal.h"
#include "map/projections/GCJ02Projection.h"
#include "map/projections/MercatorProjection.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 1000000;
constexpr int kRounds = 7;
constexpr double kLimit = 1.5;

struct Sample {
    double lat;
    double lng;
    int zoom;
};

std::vector<Sample> makeSamples()
{
    std::mt19937_64 random(20240501);
    std::uniform_real_distribution<double> lat(-85.0, 85.0);
    std::uniform_real_distribution<double> lng(-180.0, 180.0);
    std::uniform_int_distribution<int> zoom(0, 21);
    std::vector<Sample> samples(kPoints);
    for (Sample& s : samples)
        s = {lat(random), lng(random), zoom(random)};
    return samples;
}

inline core::Point bareMercator(double lat, double lng, int zoom)
{
    lat = std::min(std::max(-85.05112878, lat), 85.05112878);
    lng = std::min(std::max(-177.0, lng), 177.0);
    const double s = std::sin(lat * 3.141592653589793 / 180);
    const double y = std::log((1 + s) / (1 - s)) / 12.566370614359172;
    const double size = 256.0 * (1 << zoom);
    const double px = std::min(std::max((lng + 180) / 360 * size + 0.5, 0.0), size - 1);
    const double py = std::min(std::max(0.5 + size * (0.5 - y), 0.0), size - 1);
    return {static_cast<int>(px), static_cast<int>(py)};
}

// One timed pass in nanoseconds per point; the checksum keeps the work from
// being optimised away and shows that both sides computed the same pixels.
template <typename Convert>
double timePerPoint(const std::vector<Sample>& samples, Convert convert, long long& checksum)
{
    long long sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Sample& s : samples) {
        const core::Point p = convert(s);
        sum += p.X ^ p.Y;
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    checksum = sum;
    return took.count() / samples.size();
}

}  // namespace

int main()
{
    const std::vector<Sample> samples = makeSamples();
    const projections::MercatorProjection mercatorObject;
    const projections::GCJ02Projection gcjObject;
    const internals::PureProjection& mercator = mercatorObject;
    const internals::PureProjection& gcj = gcjObject;

    // The three take turns within each round so that a busy machine slows
    // them alike; the best round of each counts.
    long long bareSum = 0;
    long long oursSum = 0;
    long long gcjSum = 0;
    double bare = 1e300;
    double ours = 1e300;
    double china = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        bare = std::min(bare, timePerPoint(samples, [](const Sample& s) { return bareMercator(s.lat, s.lng, s.zoom); }, bareSum));
        ours = std::min(ours, timePerPoint(samples, [&](const Sample& s) { return mercator.LatLngToPixel(s.lat, s.lng, s.zoom); }, oursSum));
        china = std::min(china, timePerPoint(samples, [&](const Sample& s) { return gcj.LatLngToPixel(s.lat, s.lng, s.zoom); }, gcjSum));
    }

    const double ratio = ours / bare;
    std::printf("points: %d, best of %d rounds\n", kPoints, kRounds);
    std::printf("bare inline formula          %7.2f ns/point\n", bare);
    std::printf("MercatorProjection           %7.2f ns/point  ratio %.2f (limit %.1f)\n", ours, ratio, kLimit);
    std::printf("GCJ02Projection              %7.2f ns/point  ratio %.2f\n", china, china / bare);
    if (oursSum != bareSum) {
        std::printf("MISMATCH: the projection and the bare formula disagree\n");
        BenchGoals().broken("MercatorProjection / bare formula");
        return 2;
    }
    BenchGoals goals;
    goals.check("MercatorProjection / bare formula", ratio, kLimit);
    return goals.exitCode();
}
