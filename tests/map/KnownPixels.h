#pragma once
// Tables of points whose pixel is known, checked against one projection.

#include "map/internals/PureProjection.h"
#include "tests/map/Printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane::test {

struct KnownPixel {
    double lat;
    double lng;
    int zoom;
    core::Point pixel;
};

// Every point lands on its pixel, and a computed pixel is never empty.
inline void expectKnownPixels(const internals::PureProjection& projection, const std::vector<KnownPixel>& cases)
{
    for (const KnownPixel& c : cases) {
        const core::Point got = projection.LatLngToPixel(c.lat, c.lng, c.zoom);
        EXPECT_EQ(got, c.pixel) << projection.ProjectionName().toStdString() << " " << c.lat << "," << c.lng
                                << " @" << c.zoom;
        EXPECT_FALSE(got.empty);
    }
}

}  // namespace orvane::test
