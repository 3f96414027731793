#pragma once
// PROJ's cs2cs as the reference for the projections: points go through the
// real program in one batch, in each system's own axis order.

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

// Tests that need cs2cs derive their fixture from this; without the program
// they are skipped with a note rather than passing silently.
class Cs2csTest : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace orvane::test
