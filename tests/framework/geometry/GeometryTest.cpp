/*
 * Checks rotations, and transforms that add translation and scale, by applying them to points
 * whose images are known by hand. Comparisons allow an absolute error of 1e-12 per coordinate.
 */
#include "framework/geometry/SE3.h"
#include "framework/geometry/SIM3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectNear(const Point3d& got, const Point3d& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-12);
    EXPECT_NEAR(got.y, want.y, 1e-12);
    EXPECT_NEAR(got.z, want.z, 1e-12);
}

TEST(Geometry, RotationTable)
{
    // Quaternions are listed x, y, z, w and hold half the angle: a quarter turn needs the sine and
    // cosine of 45 degrees, both sqrt(0.5).
    const double h = std::sqrt(0.5);
    struct Case {
        Tarnel::SO3 q;
        Point3d in;
        Point3d out;
    } cases[] = {
        {{}, {1, 2, 3}, {1, 2, 3}},
        {{0, 0, 1, 0}, {1, 2, 3}, {-1, -2, 3}},
        {{0, 0, h, h}, {1, 0, 0}, {0, 1, 0}},   // quarter turn about z
        {{h, 0, 0, h}, {0, 1, 0}, {0, 0, 1}},   // quarter turn about x
        {{0, h, 0, h}, {0, 0, 1}, {1, 0, 0}},   // quarter turn about y
        {{0, 0, 0, 2}, {1, 2, 3}, {4, 8, 12}},  // not unit: scaled by |q|^2
        {{0, 0, 2, 0}, {1, 2, 3}, {-4, -8, 12}},
    };
    for (const auto& c : cases)
        expectNear(c.q * c.in, c.out);
}

TEST(Geometry, TransformsApplyScaleThenRotationThenTranslation)
{
    const Tarnel::SIM3 sim{{0, 0, 1, 0}, {10, 20, 30}, 2};
    // Scaling gives (2, 4, 6), the half turn about z (-2, -4, 6), and the translation (8, 16, 36).
    expectNear(sim * Point3d(1, 2, 3), {8, 16, 36});
    // Scale 0 collapses the point, leaving only the translation.
    expectNear(Tarnel::SIM3{{0, 0, 1, 0}, {5, 6, 7}, 0} * Point3d(1, 2, 3), {5, 6, 7});
    expectNear(Tarnel::SIM3{} * Point3d(1, 2, 3), {1, 2, 3});

    const Tarnel::SE3 se{{0, 0, 1, 0}, {1, 1, 1}};
    expectNear(se * Point3d(1, 2, 3), {0, -1, 4});
    expectNear(Tarnel::SE3{} * Point3d(1, 2, 3), {1, 2, 3});
}

}  // namespace
