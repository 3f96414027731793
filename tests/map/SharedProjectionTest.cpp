// One projection object serves the loader threads, the view and the tile
// layer at once; converting on many threads must give the one-thread
// answers and, under ThreadSanitizer, show no race.

#include "map/projections/BaiduProjection.h"
#include "map/projections/GCJ02Projection.h"
#include "map/projections/LKS94Projection.h"
#include "map/projections/MercatorProjection.h"
#include "map/projections/MercatorProjectionYandex.h"
#include "map/projections/PlateCarreeProjection.h"
#include "tests/map/Printers.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

struct Conversion {
    core::Point pixel;
    internals::PointLatLng back;
};

// Converts a fixed grid of 20 latitudes by 20 longitudes, so that two calls can be compared index
// by index. For i = 45 the point is 54.15, 20.96 at zoom 9.
std::vector<Conversion> convertAll(const internals::PureProjection& projection)
{
    std::vector<Conversion> out;
    for (int i = 0; i < 400; ++i) {
        const double lat = 53.4 + (i % 20) * 0.15;
        const double lng = 20.3 + (i / 20) * 0.33;
        const int zoom = i % 12;
        const core::Point pixel = projection.LatLngToPixel(lat, lng, zoom);
        // The way back starts from the pixel just computed, so both directions run interleaved on
        // the shared object.
        out.push_back({pixel, projection.PixelToLatLng(pixel, zoom)});
    }
    return out;
}

TEST(SharedProjection, ManyThreadsGetTheOneThreadAnswers)
{
    const std::unique_ptr<internals::PureProjection> projections[] = {
        std::make_unique<projections::MercatorProjection>(), std::make_unique<projections::GCJ02Projection>(),
        std::make_unique<projections::BaiduProjection>(),    std::make_unique<projections::LKS94Projection>(),
        std::make_unique<projections::PlateCarreeProjection>(),
        std::make_unique<projections::PlateCarreeProjectionPergo>(),
        std::make_unique<projections::MercatorProjectionYandex>()};

    for (const auto& projection : projections) {
        // The reference answers are computed before any thread starts.
        const std::vector<Conversion> expected = convertAll(*projection);
        // Sized in advance: each thread writes to its own element and the vector does not grow
        // meanwhile, so the projection is what the threads share.
        std::vector<std::vector<Conversion>> results(8);
        std::vector<std::thread> threads;
        for (auto& result : results)
            threads.emplace_back([&projection, &result] { result = convertAll(*projection); });
        // Joining first makes the results complete and readable from this thread.
        for (std::thread& t : threads)
            t.join();
        for (const auto& result : results) {
            // The size is asserted first because the loop indexes result by the length of
            // expected.
            ASSERT_EQ(result.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(result[i].pixel, expected[i].pixel) << i;
                EXPECT_EQ(result[i].back, expected[i].back) << i;
            }
        }
    }
}

}  // namespace
