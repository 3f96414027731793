/*
 * Builds cameras from flat lists of numbers, whose length picks the projection model, and compares
 * projection, unprojection, scaling and printed messages with values worked out by hand or by an
 * independent formula. Several tests walk a table of cases in one loop and use the camera's info
 * text as the trace that names a failing row. A Camera is a handle on a model that its copies
 * share, so a scale applied through one handle shows in the others. The two expect helpers hold
 * the tolerances, and stdoutOf turns what a camera prints into a string that can be compared
 * whole.
 */
#include "framework/camera/Camera.h"
#include "framework/camera/CameraATAN.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Tarnel::Camera;
using Params = std::vector<double>;

// Ordered comparisons with NaN are false, so the result for a NaN input depends on which way round
// a check is written. The cases below pin that result for the size, the focal length and the
// depth.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// acos(-1) gives pi without relying on M_PI, which standard C++ does not define.
const double kPi = std::acos(-1.0);

// The tolerance is absolute and in pixels. EXPECT_NEAR fails on a NaN, so a poisoned pixel cannot
// pass here and has to be tested with isnan.
void expectPixel(const Point2d& got, const Point2d& want, double tolerance = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

void expectRay(const Point3d& got, const Point3d& want, double tolerance = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    // Depth is compared exactly: the rays expected by the callers have z = 1 as a set value, not a
    // computed one, so any other scaling of the same direction must fail.
    EXPECT_EQ(got.z, want.z);
}

// What a camera prints on standard output while it is built or scaled.
template <typename F>
std::string stdoutOf(F&& action)
{
    // GoogleTest allows one stdout capture at a time, so the action must not start a capture of
    // its own. A failure message printed inside the action also ends up in the returned string.
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// Lengths 2, 6, 7 and 11 give the four real models. The other lengths tried here, 0, 3, 5 and 12,
// fall back to NoCamera.
TEST(Camera, ListLengthPicksTheModel)
{
    // Sizes are cut towards zero (640.9 becomes 640, -640.9 becomes -640), while the other numbers
    // keep their value and are printed with six significant digits, so 1234567 reads 1.23457e+06.
    // A zero size is valid for Ideal, but a negative width or a zero focal length makes a pinhole
    // invalid. A NaN focal length still counts as valid.
    struct Case {
        Params params;
        const char* type;
        bool valid;
        const char* info;
    } cases[] = {
        {{640, 480}, "Ideal", true, "Ideal:[640,480]"},
        {{0, 0}, "Ideal", true, "Ideal:[0,0]"},
        {{640, 480, 500, 500, 320, 240}, "PinHole", true, "PinHole:[640,480,500,500,320,240]"},
        {{640.9, 480.99, 0.5, 1234567, 320, 240}, "PinHole", true, "PinHole:[640,480,0.5,1.23457e+06,320,240]"},
        {{-640.9, 480, 500, 500, 320, 240}, "PinHole", false, "PinHole:[-640,480,500,500,320,240]"},
        {{640, 480, 0, 500, 320, 240}, "PinHole", false, "PinHole:[640,480,0,500,320,240]"},
        {{640, 480, kNaN, 500, 320, 240}, "PinHole", true, "PinHole:[640,480,nan,500,320,240]"},
        {{640, 480, 500, 500, 320, 240, 0.9}, "ATAN", true, "ATAN:[640,480,500,500,320,240,0.9]"},
        {{640, 480, 500, 500, 320, 240, 0.1, -0.02, 0.001, 0.002, 0.003}, "OpenCV", true,
         "OpenCV:[640,480,500,500,320,240,0.1,-0.02,0.001,0.002,0.003]"},
        {{640, 480, 500, 500, 320}, "NoCamera", false, "NoCamera:[]"},
        {{}, "NoCamera", false, "NoCamera:[]"},
        {Params(12, 1.0), "NoCamera", false, "NoCamera:[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        const Camera camera(c.params);
        EXPECT_EQ(camera.type(), c.type);
        EXPECT_EQ(camera.isValid(), c.valid);
        EXPECT_EQ(camera.info(), c.info);
        // NoCamera drops the numbers it was built from, so its list is empty even after twelve
        // were passed in. The other models return as many as they were given.
        const size_t listed = std::string(c.type) == "NoCamera" ? 0 : c.params.size();
        EXPECT_EQ(camera.parameters().size(), listed);
    }

    // A default-built camera behaves like one with an unsupported list: size -1, pixel (-1,-1),
    // ray (0,0,0) and no scaling. The point used has a positive depth, so its (-1,-1) does not
    // come from a depth test.
    const Camera none;
    EXPECT_EQ(none.type(), "NoCamera");
    EXPECT_EQ(none.width(), -1);
    EXPECT_EQ(none.height(), -1);
    expectPixel(none.project({1, 2, 3}), {-1, -1});
    const Point3d ray = none.unproject({5, 6});
    EXPECT_EQ(ray, Point3d(0, 0, 0));
    EXPECT_FALSE(Camera(Params{1, 2, 3}).applyScale(2));
}

TEST(Camera, SizeFromUntrustedNumbersIsAlwaysAnInt)
{
    // Parameter lists arrive from files and the network; a NaN or huge size
    // must give a defined int, not an undefined conversion.
    const Camera camera(Params{kNaN, 1e300, 500, 500, 320, 240});
    // NaN becomes 0 and 1e300 is clamped to the largest int. The camera is then invalid because a
    // pinhole needs a positive width.
    EXPECT_EQ(camera.width(), 0);
    EXPECT_EQ(camera.height(), INT_MAX);
    EXPECT_FALSE(camera.isValid());
    EXPECT_EQ(Camera(Params{-1e300, 10}).width(), INT_MIN);

    // 2e9 still fits an int, but four times that, 8e9, does not. Scaling clamps the size in the
    // same way as construction and still reports success.
    Camera big(Params{2e9, 2e9, 500, 500, 320, 240});
    EXPECT_TRUE(big.applyScale(4));
    EXPECT_EQ(big.width(), INT_MAX);
}

TEST(Camera, PinholeMatchesTheIntrinsicMatrix)
{
    // Independent form: pixel = K p, divided by its third component.
    const double fx = 500, fy = 450, cx = 320, cy = 240;
    // The matrix is multiplied out here on its own, with fx and fy different, so that swapped axes
    // or a missed division by depth would show.
    const double K[3][3] = {{fx, 0, cx}, {0, fy, cy}, {0, 0, 1}};
    const Camera camera(Params{640, 480, fx, fy, cx, cy});
    const Point3d points[] = {{0, 0, 1}, {1, 0, 1}, {0.3, -0.2, 1}, {1, 2, 2}, {-4, 3, 7.5}, {1e-3, 2e-3, 1e-2}};
    for (const Point3d& p : points) {
        const double h[3] = {K[0][0] * p.x + K[0][1] * p.y + K[0][2] * p.z,
                             K[1][0] * p.x + K[1][1] * p.y + K[1][2] * p.z,
                             K[2][0] * p.x + K[2][1] * p.y + K[2][2] * p.z};
        const Point2d pixel = camera.project(p);
        expectPixel(pixel, {h[0] / h[2], h[1] / h[2]});
        // Unprojection returns the ray at depth 1, as the original depth is lost in the pixel:
        // (-4, 3, 7.5) comes back as about (-0.533, 0.4, 1).
        expectRay(camera.unproject(pixel), {p.x / p.z, p.y / p.z, 1});
    }
    const Camera square(Params{640, 480, 500, 500, 320, 240});
    expectPixel(square.project({0, 0, 1}), {320, 240});
    // The pixel lies 500 to the right of the centre, and (820 - 320) / 500 = 1.
    expectRay(square.unproject({820, 240}), {1, 0, 1});
}

TEST(Camera, PointsBehindTheCameraHaveNoPixel)
{
    // The pixel (-1,-1) is the answer for a point without a usable depth. For the pinhole that
    // covers negative, zero and NaN depths; the ideal camera has no such test and gives 1 / -2 =
    // -0.5 and 2 / -2 = -1.
    struct Case {
        Params params;
        Point3d point;
        Point2d pixel;
    } cases[] = {
        {{640, 480, 500, 500, 320, 240}, {1, 1, -2}, {-1, -1}},
        {{640, 480, 500, 500, 320, 240}, {1, 1, 0}, {-1, -1}},
        {{640, 480, 500, 500, 320, 240}, {1, 1, kNaN}, {-1, -1}},
        {{640, 480, 500, 500, 320, 240, 0.9}, {1, 1, 0}, {-1, -1}},
        {{640, 480, 500, 500, 320, 240, 0, 0, 0, 0, 0}, {1, 1, -0.5}, {-1, -1}},
        // The ideal camera divides whatever the depth.
        {{640, 480}, {1, 2, -2}, {-0.5, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Camera(c.params).info());
        expectPixel(Camera(c.params).project(c.point), c.pixel);
    }
    // A NaN depth passes the ATAN depth test and poisons the pixel.
    EXPECT_TRUE(std::isnan(Camera(Params{640, 480, 500, 500, 320, 240, 0.9}).project({1, 1, kNaN}).x));
}

TEST(Camera, IdealUsesNormalisedCoordinates)
{
    const Camera camera(Params{640, 480});
    expectPixel(camera.project({2, 4, 4}), {0.5, 1});
    expectRay(camera.unproject({0.25, -3}), {0.25, -3, 1});
    // The scaled handle shares its model with camera, so comparing camera's own list before and
    // after shows that the refused scaling changed nothing.
    const Params before = camera.parameters();
    Camera scaled = camera;
    EXPECT_FALSE(scaled.applyScale(0.5));
    EXPECT_EQ(camera.parameters(), before);
}

TEST(Camera, AtanFollowsTheFieldOfViewModel)
{
    const double d = 0.9;
    // The focal lengths differ so that a mix-up of the axes would show. Projection does not clip
    // to the image: the 90 degree ray below lands near x = 1192.7, well beyond the width of 640.
    const Camera camera(Params{640, 480, 500, 400, 320, 240, d});

    // A normalised radius of 1/2 is a fixed point of the model:
    // atan(2 * 0.5 * tan(d/2)) / d = (d/2) / d.
    expectPixel(camera.project({0.3, 0.4, 1}), {500 * 0.3 + 320, 400 * 0.4 + 240});
    // The same ray at twice the depth must give the same pixel, since the radius is taken after
    // dividing by z.
    expectPixel(camera.project({0.6, 0.8, 2}), {500 * 0.3 + 320, 400 * 0.4 + 240});
    // A ray at nearly 90 degrees lands at radius (pi/2) / d.
    expectPixel(camera.project({1e12, 0, 1}), {320 + 500 * kPi / 2 / d, 240}, 1e-6);
    // On the axis the factor is 1.
    expectPixel(camera.project({0.0004, -0.0003, 1}), {320 + 500 * 0.0004, 240 - 400 * 0.0003});

    // These radii run from about 0.05 to 0.86, clear of the 0.0005 used above, where the factor is
    // taken as 1 although the formula would give about 1.073. The tight tolerance asks for a
    // direct inverse, unlike the repeated passes of the OpenCV model.
    for (const Point3d& p : {Point3d{0.3, -0.2, 1}, Point3d{-0.7, 0.5, 1}, Point3d{0.05, 0.01, 1}}) {
        const Point2d pixel = camera.project(p);
        expectRay(camera.unproject(pixel), p, 1e-12);
    }

    // Without distortion it is a pinhole camera.
    const Camera plain(Params{640, 480, 500, 400, 320, 240, 0});
    expectPixel(plain.project({0.6, -0.2, 2}), {500 * 0.3 + 320, -400 * 0.1 + 240});
    // (820 - 320) / 500 and (640 - 240) / 400 are both 1.
    expectRay(plain.unproject({820, 640}), {1, 1, 1});
}

TEST(Camera, AtanRelativeIntrinsics)
{
    // One focal length of exactly 1.0 is enough for the values to be taken as pixels and left
    // alone, even though the other is 0.8.
    const Camera keep(Params{640, 480, 0.8, 1.0, 0.5, 0.5, 0});
    // The cast is unchecked. It holds because a list of seven numbers gives a CameraATAN; with
    // another length it would be undefined behaviour.
    const auto& kept = static_cast<const Tarnel::CameraATAN&>(*keep.impl());
    EXPECT_EQ(kept.fx, 0.8);
    EXPECT_EQ(kept.fy, 1.0);
    EXPECT_EQ(kept.fxInv, 1.25);
    EXPECT_FALSE(kept.useDistortion);

    // Here both focal lengths are below 1, so the four intrinsics count as fractions of the image
    // size: 0.8 * 640 = 512, 0.9 * 480 = 432, 0.5 * 640 = 320 and 0.5 * 480 = 240. The distortion
    // value is not scaled.
    const Camera converted(Params{640, 480, 0.8, 0.9, 0.5, 0.5, 0.9});
    EXPECT_EQ(converted.parameters(), (Params{640, 480, 512, 432, 320, 240, 0.9}));
    const auto& atan = static_cast<const Tarnel::CameraATAN&>(*converted.impl());
    EXPECT_TRUE(atan.useDistortion);
    EXPECT_DOUBLE_EQ(atan.tan2w, 2 * std::tan(0.45));
    expectPixel(converted.project({0, 0, 1}), {320, 240});
}

TEST(Camera, AtanRefreshResults)
{
    // The model's fields can be written directly, and the derived values follow only when
    // refresh() is called. It returns 0 for a valid camera and -1 otherwise.
    Tarnel::CameraATAN camera(640, 480, 500, 500, 320, 240, 0.9);
    EXPECT_EQ(camera.refresh(), 0);
    camera.d = 0;
    // With d = 0 the factor tan2w becomes 0, which has no inverse, so tan2wInv keeps its former
    // value and useDistortion tells that it is not in use.
    const double kept = camera.tan2wInv;
    EXPECT_EQ(camera.refresh(), 0);
    EXPECT_FALSE(camera.useDistortion);
    EXPECT_EQ(camera.tan2w, 0);
    EXPECT_EQ(camera.tan2wInv, kept);
    camera.fy = 0;
    EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(camera.refresh(), -1); }),
              "Camera not valid!Info:ATAN:[640,480,500,0,320,240,0]\n");
}

TEST(Camera, OpenCVDistortionByHand)
{
    // Coefficients and points chosen so every step is exact in binary.
    struct Case {
        // The order is that of the parameter list: k3 comes last, after the two tangential
        // coefficients. Unequal focal lengths of 100 and 200 keep the axes apart.
        double k1, k2, p1, p2, k3;
        Point3d point;
        Point2d pixel;
    } cases[] = {
        // r2 = 0.25, radial factor 1 + 0.25 * 0.25 = 1.0625: x' = 0.53125.
        {0.25, 0, 0, 0, 0, {0.5, 0, 1}, {100 * 0.53125 + 50, 60}},
        // r2 = 0.25, factor 1 + 0.5 * 0.0625 = 1.03125: y' = 0.515625.
        {0, 0.5, 0, 0, 0, {0, 0.5, 1}, {50, 200 * 0.515625 + 60}},
        // r2 = 1, factor 1 + 2 = 3.
        {0, 0, 0, 0, 2, {1, 0, 1}, {100 * 3 + 50, 60}},
        // x = y = 0.5, r2 = 0.5; tangential: dx = 2 p1 x y + p2 (r2 + 2 x^2) = 0.0625 + 0.125,
        // dy = 2 p2 x y + p1 (r2 + 2 y^2) = 0.0625 + 0.125.
        {0, 0, 0.125, 0.125, 0, {1, 1, 2}, {100 * (0.5 + 0.1875) + 50, 200 * (0.5 + 0.1875) + 60}},
    };
    for (const auto& c : cases) {
        // The last row, for example, gives x = 100 * 0.6875 + 50 = 118.75 and y = 200 * 0.6875 +
        // 60 = 197.5.
        const Camera camera(Params{640, 480, 100, 200, 50, 60, c.k1, c.k2, c.p1, c.p2, c.k3});
        SCOPED_TRACE(camera.info());
        expectPixel(camera.project(c.point), c.pixel, 1e-12);
    }
}

TEST(Camera, OpenCVUndistortion)
{
    // Without coefficients it is exactly the pinhole model.
    const Camera plain(Params{640, 480, 500, 450, 320, 240, 0, 0, 0, 0, 0});
    const Camera pinhole(Params{640, 480, 500, 450, 320, 240});
    // The comparison is exact, so with zero coefficients the undistortion passes must not change
    // even the last bit of the ray.
    for (const Point2d& pixel : {Point2d{0, 0}, Point2d{639, 479}, Point2d{101.5, 333.25}}) {
        const Point3d a = plain.unproject(pixel);
        const Point3d b = pinhole.unproject(pixel);
        EXPECT_EQ(a, b);
    }

    // Mild lens distortion: five passes bring the ray back closely.
    const Camera lens(Params{640, 480, 500, 450, 320, 240, -0.05, 0.01, 0.001, -0.0005, 0.002});
    for (const Point3d& p : {Point3d{0.1, -0.05, 1}, Point3d{0.3, 0.2, 1}, Point3d{-0.2, 0.25, 1}}) {
        expectRay(lens.unproject(lens.project(p)), p, 1e-6);
    }
}

TEST(Camera, ApplyScale)
{
    // Size, focal lengths and centre scale, with odd sizes cut down: 641 * 0.5 = 320.5 becomes
    // 320. The distortion values stay, because they act on normalised coordinates and not on
    // pixels.
    struct Case {
        Params params;
        double scale;
        Params scaled;
    } cases[] = {
        {{640, 480, 500, 500, 320, 240}, 0.5, {320, 240, 250, 250, 160, 120}},
        {{641, 481, 500, 500, 320, 240}, 0.5, {320, 240, 250, 250, 160, 120}},
        {{640, 480, 500, 400, 320, 240, 0.9}, 2, {1280, 960, 1000, 800, 640, 480, 0.9}},
        {{640, 480, 500, 400, 320, 240, 0.01, 0.02, 0.001, 0.002, 0.003}, 0.25,
         {160, 120, 125, 100, 80, 60, 0.01, 0.02, 0.001, 0.002, 0.003}},
    };
    for (const auto& c : cases) {
        Camera camera(c.params);
        SCOPED_TRACE(camera.info());
        EXPECT_TRUE(camera.applyScale(c.scale));
        EXPECT_EQ(camera.parameters(), c.scaled);
        // The derived values follow: a scaled pixel unprojects to the same ray.
        const Point3d p{0.2, -0.1, 1};
        expectRay(camera.unproject(camera.project(p)), p, 1e-6);
        // The scaled camera must match one built afresh from the scaled list. Exact equality is
        // possible because the scales are powers of two and so add no rounding.
        EXPECT_EQ(camera.project(p).x, Camera(c.scaled).project(p).x);
    }
}

TEST(Camera, CopiesShareTheModel)
{
    // Scaling through the copy changes the original too, 640 * 2 = 1280, so a handle to a shared
    // camera must not be scaled for private use.
    const Camera original(Params{640, 480, 500, 500, 320, 240});
    Camera copy = original;
    EXPECT_EQ(copy.impl(), original.impl());
    copy.applyScale(2);
    EXPECT_EQ(original.width(), 1280);
}

TEST(Camera, InvalidCameraMessages)
{
    // An invalid ATAN or OpenCV camera prints one line while it is built. An invalid pinhole and a
    // list of unsupported length stay silent, hence the empty texts.
    struct Case {
        Params params;
        const char* printed;
    } cases[] = {
        {{0, 0, 500, 500, 320, 240, 0.9}, "Camera not valid!Info:ATAN:[0,0,500,500,320,240,0.9]\n"},
        {{640, 480, 0, 500, 320, 240, 0, 0, 0, 0, 0}, "Camera not valid!Info:OpenCV:[640,480,0,500,320,240,0,0,0,0,0]\n"},
        {{640, 0, 500, 500, 320, 240}, ""},
        {{640, 480, 500, 500, 320, 240}, ""},
        {{1, 2, 3}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stdoutOf([&] { Camera{c.params}; }), c.printed);
    }

    // Never valid, so the inverses stayed 0; projection still computes.
    const Camera flat(Params{640, 0, 500, 500, 320, 240});
    // With inverse focal lengths of 0 the pixel no longer matters, and the ray is the optical
    // axis. Projection uses the focal lengths themselves: 500 + 320 = 820 and 500 + 240 = 740.
    expectRay(flat.unproject({100, 100}), {0, 0, 1});
    expectPixel(flat.project({1, 1, 1}), {820, 740});

    // Scaling a camera into invalidity: pinhole stays silent and keeps its
    // inverses, the others report.
    Camera pinhole(Params{640, 480, 500, 500, 320, 240});
    EXPECT_EQ(stdoutOf([&] { pinhole.applyScale(0); }), "");
    // The centre is now 0 but the old inverse 1/500 remains, so pixel (500, 0) gives 500 / 500 =
    // 1.
    expectRay(pinhole.unproject({500, 0}), {1, 0, 1});
    Camera opencv(Params{640, 480, 500, 500, 320, 240, 0, 0, 0, 0, 0});
    EXPECT_EQ(stdoutOf([&] { opencv.applyScale(0); }), "Camera not valid!Info:OpenCV:[0,0,0,0,0,0,0,0,0,0,0]\n");
    Camera atan(Params{640, 480, 500, 500, 320, 240, 0.5});
    // The size 0.64 by 0.48 is cut to 0, which makes the camera invalid. The focal length prints
    // as 0.5, so scaling below 1 does not set off the conversion of relative values.
    EXPECT_EQ(stdoutOf([&] { atan.applyScale(0.001); }), "Camera not valid!Info:ATAN:[0,0,0.5,0.5,0.32,0.24,0.5]\n");
}

}  // namespace
