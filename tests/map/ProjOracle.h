#pragma once
// PROJ's cs2cs as the reference for the projections: points go through the
// real program in one batch, in each system's own axis order.

#include "map/core/Point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::test {

struct Coord {
    double a = 0;
    double b = 0;
    double c = 0;
};

// Converts the points from one EPSG system to another; fails the test and
// returns nothing when cs2cs does not answer one line per point.
std::vector<Coord> cs2cs(const std::string& from, const std::string& to, const std::vector<Coord>& points);

// Expects the pixel that holds a point cs2cs placed at the fractional
// pixel position (fx, fy): fx - 1 < X <= fx, and the same for Y, widened by
// tolerance pixels for what double rounding does at the edges.
void expectHoldingPixel(const core::Point& got, double fx, double fy, double tolerance, const Coord& where,
                        int zoom);

// Tests that need cs2cs derive their fixture from this; without the program
// they are skipped with a note rather than passing silently.
class Cs2csTest : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace orvane::test
