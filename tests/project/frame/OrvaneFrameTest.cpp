// The frame's answers over the record layouts, its commands, the life of its
// full picture and where its thumbnail comes from.

#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/ThumbnailCache.h"
#include "tests/project/frame/ClaimedSizePictures.h"
#include "tests/support/TestEnv.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace orvane::test;

namespace {

using Triple = std::optional<Point3d>;
using Pair = std::optional<Point2d>;

// One record with the answers every getter must give for it. An empty triple stands for two checks
// at once: the getter answers false and leaves the caller's point as it was.
struct RecordCase {
    const char* name;
    GpsAttitudeVector record;
    int gpsNum;
    // One as soon as the layout holds an attitude, even if that attitude is then refused: the
    // cases with pitch sigma 0, 20 or 25 still count 1. gpsNum differs, being 1 exactly where
    // lonLatAlt is answered.
    int imuNum;
    Triple lonLatAlt;  // nullopt: answers false
    // Answered whenever the record has room for it, even when the position itself is refused, so a
    // caller can still read 1000000 or 50 as the reason.
    Triple sigma;
    // Kept apart from heightAnswer because height() can fill its output and still answer false, as
    // with a height sigma of 100. Only an empty pair means that the output stays untouched.
    Pair height;
    bool heightAnswer;
    Triple pitchYawRoll;
    Triple pyrSigma;
};

const double nan = std::numeric_limits<double>::quiet_NaN();

// The length of a record alone decides how its values are read. The cases cover the known lengths,
// then single values changed around the limits: a position sigma of 9.5 passes and 50 does not, a
// pitch sigma of 1 passes and 0, 20 and 25 do not. A NaN pitch sigma passes and is handed on as
// NaN.
std::vector<RecordCase> recordCases()
{
    // Indexes 0 to 2 are longitude, latitude and altitude, 3 to 5 their sigmas, 6 and 7 the height
    // and its sigma, 8 to 10 pitch, yaw and roll, 11 to 13 their sigmas. The index given to the
    // helper below counts in this order.
    const GpsAttitudeVector full{108.9, 34.2, 500, 5, 5, 10, 120, 10, -90, 30, 0, 1, 10, 1};
    // Takes the record by value, so each case changes its own copy and the base records stay as
    // written.
    auto with = [](GpsAttitudeVector r, size_t i, double v) {
        r[i] = v;
        return r;
    };
    // The 14 values without the height pair, so everything after index 5 moves down by two: the
    // pitch sigma sits at 9 instead of 11.
    const GpsAttitudeVector twelve{108.9, 34.2, 500, 5, 5, 10, -90, 30, 0, 1, 10, 1};
    // Here one horizontal sigma serves both longitude and latitude: the values 3 and 6 come back
    // as (3, 3, 6). With one value fewer, pitch starts at index 5 and its sigma is at 8.
    const GpsAttitudeVector eleven{108.9, 34.2, 500, 3, 6, -80, 20, 1, 2, 11, 3};
    return {
        {"full 14", full, 1, 1, Point3d(108.9, 34.2, 500), Point3d(5, 5, 10), Point2d(120, 10), true,
         Point3d(-90, 30, 0), Point3d(1, 10, 1)},
        {"14, longitude marked missing", with(full, 3, 1000000), 0, 1, std::nullopt, Point3d(1000000, 5, 10),
         Point2d(120, 10), true, Point3d(-90, 30, 0), Point3d(1, 10, 1)},
        {"14, sigma 50 fails the GPS test first", with(full, 3, 50), 0, 1, std::nullopt, Point3d(50, 5, 10),
         Point2d(120, 10), true, Point3d(-90, 30, 0), Point3d(1, 10, 1)},
        {"14, height sigma 100", with(full, 7, 100), 1, 1, Point3d(108.9, 34.2, 500), Point3d(5, 5, 10),
         Point2d(120, 100), false, Point3d(-90, 30, 0), Point3d(1, 10, 1)},
        {"14, pitch sigma 0", with(full, 11, 0), 1, 1, Point3d(108.9, 34.2, 500), Point3d(5, 5, 10),
         Point2d(120, 10), true, std::nullopt, std::nullopt},
        {"14, pitch sigma NaN", with(full, 11, nan), 1, 1, Point3d(108.9, 34.2, 500), Point3d(5, 5, 10),
         Point2d(120, 10), true, Point3d(-90, 30, 0), Point3d(nan, 10, 1)},
        {"12", twelve, 1, 1, Point3d(108.9, 34.2, 500), Point3d(5, 5, 10), std::nullopt, false,
         Point3d(-90, 30, 0), Point3d(1, 10, 1)},
        {"12, pitch sigma 25", with(twelve, 9, 25), 1, 1, Point3d(108.9, 34.2, 500), Point3d(5, 5, 10),
         std::nullopt, false, std::nullopt, std::nullopt},
        {"11", eleven, 1, 1, Point3d(108.9, 34.2, 500), Point3d(3, 3, 6), std::nullopt, false,
         Point3d(-80, 20, 1), Point3d(2, 11, 3)},
        {"11, pitch sigma 20", with(eleven, 8, 20), 1, 1, Point3d(108.9, 34.2, 500), Point3d(3, 3, 6),
         std::nullopt, false, std::nullopt, std::nullopt},
        {"8", {1, 2, 3, 4, 5, 6, 7, 8}, 1, 0, Point3d(1, 2, 3), Point3d(4, 5, 6), Point2d(7, 8), true,
         std::nullopt, std::nullopt},
        {"7", {1, 2, 3, 4, 5, 6, 7}, 1, 0, Point3d(1, 2, 3), Point3d(4, 5, 6), std::nullopt, false, std::nullopt,
         std::nullopt},
        {"6", {1, 2, 3, 9.5, 5, 6}, 1, 0, Point3d(1, 2, 3), Point3d(9.5, 5, 6), std::nullopt, false,
         std::nullopt, std::nullopt},
        {"5", {1, 2, 3, 4, 5}, 0, 0, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt},
        {"empty", {}, 0, 0, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt},
    };
}

// NaN is unequal to itself, so a plain comparison would fail the case whose pitch sigma is
// expected to come back as NaN.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The point has to come in by reference. A caller runs the getter in the same argument list, and
// the order in which arguments are evaluated is not fixed, so a copy could be taken before the
// getter has written to it.
void expectTriple(const char* what, bool answer, const Point3d& out, const Triple& expected)
{
    SCOPED_TRACE(what);
    // Must be the same value the caller fills in before each getter, or the check for an untouched
    // output means nothing.
    const Point3d untouched(-7, -7, -7);
    if (!expected) {
        EXPECT_FALSE(answer);
        EXPECT_EQ(out, untouched);
        return;
    }
    EXPECT_TRUE(answer);
    EXPECT_TRUE(same(out.x, expected->x) && same(out.y, expected->y) && same(out.z, expected->z))
        << out.x << " " << out.y << " " << out.z;
}

}  // namespace

TEST(OrvaneFrame, GettersFollowTheRecordLayout)
{
    for (const RecordCase& c : recordCases()) {
        SCOPED_TRACE(c.name);
        // The constructor takes the id and the time; neither plays a part in the getters checked
        // here.
        OrvaneFrame frame(3, 1.5);
        frame._gpsAttitude = c.record;
        EXPECT_EQ(frame.GPSNum(), c.gpsNum);
        EXPECT_EQ(frame.IMUNum(), c.imuNum);

        const Point3d untouched(-7, -7, -7);
        Point3d out = untouched;
        expectTriple("lonLatAlt", frame.lonLatAlt(out, 0), out, c.lonLatAlt);
        // Reset before every getter. For the record of 8 values, pitchYawRoll would otherwise find
        // (4, 5, 6) left by the sigma and seem to have written where it refused.
        out = untouched;
        expectTriple("lonLatAltSigma", frame.lonLatAltSigma(out, 0), out, c.sigma);
        out = untouched;
        expectTriple("pitchYawRoll", frame.pitchYawRoll(out, 0), out, c.pitchYawRoll);
        out = untouched;
        expectTriple("PYRSigma", frame.PYRSigma(out, 0), out, c.pyrSigma);

        Point2d height(-7, -7);
        const bool heightAnswer = frame.height(height, 0);
        EXPECT_EQ(heightAnswer, c.heightAnswer);
        // Checked apart from the answer: with a height sigma of 100 the pair (120, 100) is
        // expected although the getter said false.
        EXPECT_EQ(height, c.height.value_or(Point2d(-7, -7)));

        out = untouched;
        // Only the answer is compared here: a frame has an ECEF position exactly when it has a
        // usable longitude, latitude and altitude. The numbers have a test of their own.
        EXPECT_EQ(frame.ecef(out, 0), c.lonLatAlt.has_value());
    }
}

TEST(OrvaneFrame, FixedAnswers)
{
    OrvaneFrame frame(42, 1496318400.25);
    EXPECT_EQ(frame.type(), "OrvaneFrame");
    EXPECT_EQ(frame._id, 42u);
    // Exact equality is fair, as a quarter of a second has an exact binary form; a time squeezed
    // through a float would lose it.
    EXPECT_EQ(frame._timestamp, 1496318400.25);
    EXPECT_EQ(frame.cameraNum(), 1);
    EXPECT_EQ(frame.imageChannels(0), 2);
    EXPECT_FALSE(frame.camera(0).isValid());
    EXPECT_EQ(frame.scale(), 1.0);

    frame._camera = Tarnel::Camera({640, 480, 500, 500, 320, 240});
    EXPECT_EQ(frame.camera(0).impl(), frame._camera.impl()) << "the model is shared, not copied";
}

TEST(OrvaneFrame, EcefOnTheWgs84Ellipsoid)
{
    // Each record is of the 6-value layout, the shortest that gives a position. Longitude comes
    // first: {0, 90, 0} is the pole, on the z axis at b, while {90, 0, 100} lies on the y axis at
    // a + 100 = 6378237. The last case uses a negative longitude, so a lost sign would show in y.
    struct Case {
        GpsAttitudeVector record;
        Point3d expected;
    };
    // Expected values from the closed-form geodetic-to-ECEF conversion
    // (a = 6378137, b = 6356752.314245 m).
    const std::vector<Case> cases = {
        {{0, 0, 0, 1, 1, 1}, {6378137, 0, 0}},
        {{0, 90, 0, 1, 1, 1}, {0, 0, 6356752.314245}},
        {{90, 0, 100, 1, 1, 1}, {0, 6378237, 0}},
        {{-45, 45, 1000, 1, 1, 1}, {3194919.145061, -3194919.145061, 4488055.515647}},
    };
    for (const Case& c : cases) {
        OrvaneFrame frame(0, 0);
        frame._gpsAttitude = c.record;
        Point3d out;
        ASSERT_TRUE(frame.ecef(out, 0));
        // A hundredth of a millimetre. Angles go from degrees to radians, where the cosine of 90
        // degrees does not come out as exactly zero, so exact equality would be too strict.
        EXPECT_NEAR(out.x, c.expected.x, 1e-5);
        EXPECT_NEAR(out.y, c.expected.y, 1e-5);
        EXPECT_NEAR(out.z, c.expected.z, 1e-5);
    }
}

// The argument is an untyped pointer, so the caller must pass the type the command writes: a
// std::string for GetImagePath, a GpsAttitudeVector for GetGPS. A null argument and an unknown
// command have to be harmless, which the calls without an expectation check by returning.
TEST(OrvaneFrame, CallCommands)
{
    OrvaneFrame frame(0, 0);
    frame._imagePath = "/data/a.jpg";

    std::string path = "old";
    frame.call("GetImagePath", &path);
    EXPECT_EQ(path, "/data/a.jpg");
    frame.call("GetImagePath", nullptr);

    // Two nines are no known layout, so a list cleared or overwritten by the empty record would be
    // noticed.
    GpsAttitudeVector gps{9, 9};
    frame.call("GetGPS", &gps);
    EXPECT_EQ(gps, (GpsAttitudeVector{9, 9})) << "an empty record leaves the caller's list alone";
    frame._gpsAttitude = {1, 2, 3, 4, 5, 6};
    frame.call("GetGPS", &gps);
    EXPECT_EQ(gps, frame._gpsAttitude);
    frame.call("GetGPS", nullptr);
    frame.call("NoSuchCommand", &gps);
}

TEST(OrvaneFrame, FullPictureIsLoadedOnRequestAndCanBeDropped)
{
    const std::string path = tempDir() + "/pic.png";
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));

    OrvaneFrame frame(0, 0);
    frame._imagePath = path;
    // Asked for before the full picture, so that nothing loaded yet could stand in as a thumbnail.
    EXPECT_TRUE(frame.image(1, 0).empty()) << "no thumbnail, and the file is not read for one";

    Tarnel::GImage loaded = frame.image(0, 0);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.cols, 6);
    EXPECT_EQ(loaded.rows, 4);
    // Four bytes a pixel: blue, green, red and a fourth byte of 255, which the checks of data[0]
    // and data[3] rely on.
    EXPECT_EQ(loaded.type, 24);
    EXPECT_EQ(loaded.data[0], 30);  // blue first in memory
    EXPECT_EQ(loaded.data[3], 255);
    EXPECT_EQ(frame.image(0, 0).data, loaded.data) << "a second request shares the loaded picture";

    frame.call("ReleaseImage", nullptr);
    EXPECT_TRUE(frame.image(1, 0).empty());
    Tarnel::GImage reloaded = frame.image(0, 0);
    ASSERT_FALSE(reloaded.empty());
    // The address proves a new read only because loaded is still alive: its buffer cannot be
    // handed out again while it is held.
    EXPECT_NE(reloaded.data, loaded.data) << "released, so read from the file again";

    // An empty picture at index 0 drops the full one, as ReleaseImage does. It is accepted because
    // the frame has a path to read it from again; a frame without one refuses.
    EXPECT_TRUE(frame.setImage(Tarnel::GImage(), 0));
    EXPECT_NE(frame.image(0, 0).data, reloaded.data);

    Tarnel::GImage thumb(2, 2, 24);
    EXPECT_TRUE(frame.setImage(thumb, 1));
    EXPECT_EQ(frame.image(1, 0).data, thumb.data);
    EXPECT_EQ(frame.image(7, 3).data, thumb.data) << "every other index is the thumbnail";
}

TEST(OrvaneFrame, MissingFileIsReportedOnEveryRequest)
{
    // A named pipe in place of the picture must not block the request.
    const std::string pipe = tempDir() + "/pipe.jpg";
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {tempDir() + "/missing.jpg", pipe}) {
        OrvaneFrame frame(0, 0);
        frame._imagePath = path;
        // Twice on the same frame, because a failure is not remembered: each request tries the
        // file again and writes its own line. The capture starts anew every time, so exactly one
        // line is expected per request.
        for (int attempt = 0; attempt < 2; ++attempt) {
            testing::internal::CaptureStderr();
            EXPECT_TRUE(frame.image(0, 0).empty());
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "Orvane:3 Failed to load image: " + path + "\n");
        }
    }
}

// The frame gets a picture but no image path, so a dropped picture could not be had again. Both
// ways of dropping it must therefore leave it in place, and setImage says so by answering false.
TEST(OrvaneFrame, LiveFrameNeverDropsItsPicture)
{
    OrvaneFrame frame(0, 0);
    Tarnel::GImage picture(4, 2, 24);
    ASSERT_TRUE(frame.setImage(picture, 0));

    frame.call("ReleaseImage", nullptr);
    EXPECT_FALSE(frame.setImage(Tarnel::GImage(), 0));
    EXPECT_EQ(frame.image(0, 0).data, picture.data);

    Tarnel::GImage replacement(4, 2, 24);
    EXPECT_TRUE(frame.setImage(replacement, 0)) << "a new picture still replaces it";
    EXPECT_EQ(frame.image(0, 0).data, replacement.data);
}

// Thumbnails read back when asked for: from the thumbnail files saved beside
// a project or from the bytes a frame keeps, through one bounded cache.
TEST(OrvaneFrame, ThumbnailIsReadBackFromItsFileOrBytes)
{
    const std::string folder = tempDir() + "/thumbnail";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    QImage picture(128, 96, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 10));
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/a.png")));
    writeFile(folder + "/broken.png", "no picture");
    const auto shared = std::make_shared<const std::string>(folder);
    // The photo folder /photos need not exist: only the file name of the image path is looked up
    // in the thumbnail folder, so /photos/a.png is answered by a.png there.
    auto frameOf = [&](const std::string& name) {
        auto frame = std::make_unique<OrvaneFrame>(0, 0);
        frame->_imagePath = "/photos/" + name;
        frame->setThumbnailFolder(shared);
        return frame;
    };

    auto fromFile = frameOf("a.png");
    EXPECT_FALSE(fromFile->holdsThumbnail()) << "only read when asked for";
    const Tarnel::GImage read = fromFile->image(1, 0);
    ASSERT_EQ(read.cols, 128);
    EXPECT_EQ(read.type, 24);
    EXPECT_EQ(read.data[2], 200) << "red, third in memory";
    // Equal addresses show that the file was not decoded a second time.
    EXPECT_EQ(fromFile->image(1, 0).data, read.data) << "kept in the cache while it is asked for";

    // A thumbnail that was never saved is none; one that cannot be read is
    // told once, however often it is asked for.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(frameOf("missing.png")->image(1, 0).empty());
    // One frame is asked twice, since it is the repeated request that must stay silent. The
    // missing thumbnail above falls within the same capture and adds no line.
    auto broken = frameOf("broken.png");
    EXPECT_TRUE(broken->image(1, 0).empty());
    EXPECT_TRUE(broken->image(1, 0).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Orvane:3 Failed to read image: " + folder + "/broken.png\n");

    // A thumbnail set on the frame wins; encoded bytes are kept, a few KB.
    Tarnel::GImage held(4, 3, 24);
    // The frame still has its thumbnail folder, so this shows that a picture set by hand goes
    // before the file and before what the cache holds.
    ASSERT_TRUE(fromFile->setImage(held, 1));
    EXPECT_EQ(fromFile->image(1, 0).data, held.data);
    OrvaneFrame kept(1, 0);
    kept.setThumbnailBytes(encodeThumbnail(read));
    EXPECT_TRUE(kept.holdsThumbnail());
    const Tarnel::GImage decoded = kept.image(1, 0);
    ASSERT_EQ(decoded.cols, 128);
    EXPECT_NEAR(decoded.data[2], 200, 4) << "JPEG at its quality";
}

// A saved thumbnail is read only when it is of a thumbnail's size: a few
// bytes of someone's project can state a picture of a gigabyte. One that
// states more is made again from its photo, once.
TEST(OrvaneFrame, ThumbnailLargerThanAThumbnailIsMadeAgainFromThePhoto)
{
    const std::string folder = tempDir() + "/thumbnail";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string photo = tempDir() + "/DJI_0001.JPG";
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(20, 200, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString(photo), "JPEG", 95));
    const std::string saved = folder + "/DJI_0001.JPG";
    // Both files carry the name of a JPEG but the content of another format. Each states 225
    // million pixels, about 900 MB at four bytes a pixel, against a limit of 262144, which is 512
    // x 512.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"PNG", pngClaiming(15000, 15000)}, {"TIFF", tiffRedAndBlue(15000, 15000)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(saved, c.bytes.toStdString());
        OrvaneFrame frame(0, 0);
        frame._imagePath = photo;
        frame.setThumbnailFolder(std::make_shared<const std::string>(folder));
        testing::internal::CaptureStderr();
        const Tarnel::GImage thumbnail = frame.image(1, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Orvane:3 Picture not decoded: " + saved +
                      " states 15000 x 15000 pixels, more than a thumbnail (262144)\n");
        // The size of a thumbnail made from the 640 x 480 photo, a fifth each way, and not the
        // stated one.
        ASSERT_EQ(thumbnail.cols, 128);
        EXPECT_EQ(thumbnail.rows, 96);
        EXPECT_NEAR(thumbnail.data[1], 200, 8) << "the photo's green";
        EXPECT_TRUE(frame.holdsThumbnail()) << "kept as the few KB a frame keeps, so it is made once";
    }
}

TEST(OrvaneFrame, ThumbnailIsNotHeldUpByAFullPictureBeingRead)
{
    const std::string folder = tempDir() + "/thumbnail";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    QImage picture(128, 96, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/a.png")));
    OrvaneFrame frame(0, 0);
    frame._imagePath = "/photos/a.png";
    frame.setThumbnailFolder(std::make_shared<const std::string>(folder));
    // The run thread holds the frame's lock while it reads the full picture.
    std::unique_lock<std::mutex> reading(frame._lock);
    auto thumbnail = std::async(std::launch::async, [&] { return frame.image(1, 0); });
    const bool answered = thumbnail.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // Released before the result is fetched: if the thumbnail did wait for the lock, get() would
    // otherwise hang the test instead of letting it fail.
    reading.unlock();
    EXPECT_TRUE(answered);
    EXPECT_EQ(thumbnail.get().cols, 128);
}

TEST(ThumbnailCache, KeepsTheLatestWithinItsBoundAndForgetsFramesThatAreGone)
{
    // 49152 bytes, four for each pixel of type 24. The cache is bounded in bytes, so three of
    // these fill it exactly.
    constexpr std::size_t kThumbnail = 128 * 96 * 4;
    ThumbnailCache cache(3 * kThumbnail);
    int reads = 0;
    // The reader passed to the cache runs only when the key is not held, so the counter tells hits
    // from misses.
    auto get = [&](std::uint64_t key) {
        return cache.get(key, [&] {
            ++reads;
            return Tarnel::GImage(128, 96, 24);
        });
    };
    for (std::uint64_t key = 1; key <= 4; ++key)
        get(key);
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(cache.bytes(), 3 * kThumbnail);
    get(4);
    get(2);
    EXPECT_EQ(reads, 4) << "the latest three are kept";
    get(1);
    EXPECT_EQ(reads, 5) << "the oldest went first";
    get(4);
    EXPECT_EQ(reads, 5);
    get(3);
    // After 1 to 4 the cache holds 2, 3 and 4. Asking for 4 and then 2 leaves 3 as the oldest, so
    // reading 1 pushed 3 out, not 2, and 3 has to be read again here.
    EXPECT_EQ(reads, 6) << "3 was the least recently asked for";

    // Three are held before this and 4 is one of them, so the count falls to two.
    cache.forget(4);
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_TRUE(cache.get(9, [] { return Tarnel::GImage(); }).empty());
    EXPECT_EQ(cache.count(), 2u) << "nothing is kept of a thumbnail that could not be had";
}
