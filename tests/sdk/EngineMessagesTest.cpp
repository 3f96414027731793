#include "tests/sdk/EngineTestSupport.h"

#include "framework/logging/LogSink.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TestEnv.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace orvane::test {
namespace {

class CapturingSink : public logging::LogSink {
public:
    void send(int, const char*, const char*, int, const struct ::tm*, const char* message, size_t length) override
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            text_.append(message, length);
        }
        sent_.notify_all();
    }
    std::string text()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return text_;
    }
    // Until the engine's log holds `message`; false when the deadline passed
    // first. The engine reports from its own threads.
    bool waitFor(const std::string& message, std::chrono::seconds deadline = std::chrono::seconds(30))
    {
        std::unique_lock<std::mutex> guard(lock_);
        return sent_.wait_for(guard, deadline, [&] { return text_.find(message) != std::string::npos; });
    }

private:
    std::mutex lock_;
    std::condition_variable sent_;
    std::string text_;
};

// An engine that logs into a capturing sink and hands its results to a
// collector; it goes first, before either.
struct LoggingEngine {
    LoggingEngine()
    {
        if (engine) {
            engine->call("AddLogSink", &sink);
            engine->setObjectHandle(&collector);
        }
    }

    CapturingSink sink;
    Collector collector;
    SPtr<OrvaneSystem> engine = loadEngine();
};

struct MessageCase {
    const char* name;
    std::function<void(OrvaneSystem&)> act;
    const char* message;
};

class EngineMessages : public ::testing::TestWithParam<MessageCase> {};

// What the engine cannot use it reports through the sink it was given, and
// hands out no mosaic for it.
TEST_P(EngineMessages, ReachTheSinkGivenWithAddLogSink)
{
    LoggingEngine logging;
    auto& [sink, collector, engine] = logging;
    ASSERT_NE(engine, nullptr);
    GetParam().act(*engine);
    EXPECT_TRUE(sink.waitFor(GetParam().message)) << sink.text();
    engine.reset();
    for (const auto& mosaic : collector.all<Tarnel::TileManager>())
        EXPECT_EQ(mosaic->tile(0, 0, 0), nullptr);
}

// The assumed field of view is said once per camera, not once per frame.
TEST(EngineCameraMessage, SaidOncePerCamera)
{
    LoggingEngine logging;
    auto& [sink, collector, engine] = logging;
    ASSERT_NE(engine, nullptr);
    const Tarnel::Camera uncalibrated;
    for (std::uint64_t id = 1; id <= 3; ++id) {
        auto frame = nadirFrame(id, 30, 120, 50);
        frame->camera_ = uncalibrated;
        engine->processFrame(frame);
    }
    auto larger = std::make_shared<TestFrame>(4, quarteredPicture(80, 60));
    larger->fix = Point3d(120, 30, 450);
    larger->heightAboveGround = 50;
    engine->processFrame(larger);
    ASSERT_TRUE(collector.waitForCount(4 * kResultsPerFrame));
    const std::string text = sink.text();
    std::size_t said = 0;
    for (std::size_t at = text.find("has no camera calibration"); at != std::string::npos;
         at = text.find("has no camera calibration", at + 1))
        ++said;
    EXPECT_EQ(said, 2u) << text;
    EXPECT_NE(text.find("Frame 1 has no camera calibration; its 64x48 pictures"), std::string::npos) << text;
    EXPECT_NE(text.find("Frame 4 has no camera calibration; its 80x60 pictures"), std::string::npos) << text;
}

void open(OrvaneSystem& engine, const std::string& file)
{
    std::string path = file;
    engine.call("Open", &path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineMessages,
    ::testing::Values(
        MessageCase{"MissingTif", [](OrvaneSystem& e) { open(e, tempDir() + "/missing.tif"); }, "Can not read "},
        MessageCase{"NotATif", [](OrvaneSystem& e) { open(e, tempDir() + "/ortho.png"); },
                    "only \".tif\" and \".tiff\" files can be opened"},
        MessageCase{"TifWithoutWorldFile",
                    [](OrvaneSystem& e) {
                        QImage picture(8, 8, QImage::Format_RGB32);
                        picture.fill(Qt::red);
                        picture.save(QString::fromStdString(tempDir() + "/plain.tif"), "TIFF");
                        open(e, tempDir() + "/plain.tif");
                    },
                    "No usable world file"},
        MessageCase{"FrameWithoutFix",
                    [](OrvaneSystem& e) { e.processFrame(std::make_shared<TestFrame>(7, quarteredPicture(8, 8))); },
                    "Frame 7 has no GPS fix"},
        MessageCase{"FrameWithoutHeight",
                    [](OrvaneSystem& e) {
                        auto frame = nadirFrame(8, 30, 120, 50);
                        frame->heightAboveGround.reset();
                        e.processFrame(frame);
                    },
                    "Frame 8 has no height above the ground"},
        MessageCase{"FrameWithoutPicture",
                    [](OrvaneSystem& e) {
                        auto frame = std::make_shared<TestFrame>(9, Tarnel::GImage());
                        frame->fix = Point3d(120, 30, 100);
                        frame->heightAboveGround = 50;
                        e.processFrame(frame);
                    },
                    "Frame 9 has no picture"},
        MessageCase{"FrameSeeingTheHorizon",
                    [](OrvaneSystem& e) {
                        auto frame = nadirFrame(10, 30, 120, 50);
                        frame->yaw = 0;
                        frame->pitch = -20;
                        e.processFrame(frame);
                    },
                    "Frame 10 does not look down on the ground: a corner of its picture looks at or above the "
                    "horizon"},
        MessageCase{"FootprintTooWideForAnyLevel",
                    [](OrvaneSystem& e) {
                        Tarnel::Config store;
                        configureEngine(store, "GPS", 19, 17);
                        e.call("SetConfig", &store);
                        e.processFrame(nadirFrame(11, 30, 120, 40000));
                    },
                    "Frame 11 is not draped: its footprint reaches"},
        MessageCase{"FrameWithoutCalibration",
                    [](OrvaneSystem& e) {
                        auto frame = nadirFrame(12, 30, 120, 50);
                        frame->camera_ = Tarnel::Camera();
                        e.processFrame(frame);
                    },
                    "Frame 12 has no camera calibration; its 64x48 pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

// A blank RGB TIFF of the given size in a few kilobytes: deflate squeezes a
// band of blank rows to almost nothing, and every strip points at the same
// compressed band.
void writeBlankTiff(const std::string& path, quint32 width, quint32 height)
{
    constexpr quint32 kRowsPerStrip = 100;
    const QByteArray band = qCompress(QByteArray(int(width * 3 * kRowsPerStrip), '\0'), 9).mid(4);
    const quint32 strips = (height + kRowsPerStrip - 1) / kRowsPerStrip;
    constexpr quint16 kEntries = 10;
    const quint32 bitsAt = 8 + 2 + kEntries * 12 + 4;
    const quint32 offsetsAt = bitsAt + 6;
    const quint32 countsAt = offsetsAt + 4 * strips;
    const quint32 bandAt = countsAt + 4 * strips;

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("II", 2);
    out << quint16(42) << quint32(8) << kEntries;
    auto entry = [&out](quint16 tag, quint16 type, quint32 count, quint32 value) {
        out << tag << type << count;
        if (type == 3 && count == 1)
            out << quint16(value) << quint16(0);
        else
            out << value;
    };
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, 8);  // deflate
    entry(262, 3, 1, 2);  // RGB
    entry(273, 4, strips, offsetsAt);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, kRowsPerStrip);
    entry(279, 4, strips, countsAt);
    entry(284, 3, 1, 1);
    out << quint32(0) << quint16(8) << quint16(8) << quint16(8);
    for (quint32 i = 0; i < strips; ++i)
        out << bandAt;
    for (quint32 i = 0; i < strips; ++i)
        out << quint32(band.size());
    out.writeRawData(band.constData(), band.size());
}

// What a GeoTIFF someone sent can be: a named pipe (the picture, or the
// world file beside it) or a picture of gigabytes in a small file. Each is
// refused with a message, and the engine goes down at once afterwards.
TEST(OrthoOpen, NeitherWaitsOnAPipeNorDecodesPastThePixelLimit)
{
    const std::string folder = tempDir();
    writeBlankTiff(folder + "/huge.tif", 22000, 22000);
    writeFile(folder + "/huge.tfw", "0.1\n0\n0\n-0.1\n13358338.9\n3503549.8\n");
    // Under the photos' limit, yet 3 GB at its peak when it was decoded whole.
    writeBlankTiff(folder + "/large.tif", 15800, 15800);
    writeFile(folder + "/large.tfw", readFile(folder + "/huge.tfw"));
    // An SVG picture opens the files its content names when merely asked its
    // size: a pipe would hold the engine, and its close, for ever.
    writeFile(folder + "/svg.tif",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"8\" "
              "height=\"8\"><image width=\"8\" height=\"8\" xlink:href=\"" +
                  folder + "/svg-pipe.png\"/></svg>\n");
    writeFile(folder + "/svg.tfw", readFile(folder + "/huge.tfw"));
    if (haveProgram("exiftool")) {
        const auto size = runCommand("exiftool -s3 -ImageSize '" + folder + "/huge.tif'");
        EXPECT_EQ(size.output, "22000x22000\n");
    }
    EXPECT_LT(QFile(QString::fromStdString(folder + "/huge.tif")).size(), 100000);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/piped.tif"), "TIFF"));

    const struct {
        const char* name;
        std::string pipe;  // made before the open, removed after
        std::string open;
        std::string message;
    } cases[] = {
        {"picture", folder + "/pipe.tif", folder + "/pipe.tif",
         "Can not read " + folder + "/pipe.tif: it is missing or no regular file."},
        {"world file", folder + "/piped.tfw", folder + "/piped.tif",
         "No usable world file " + folder + "/piped.tfw; " + folder + "/piped.tif can not be placed on the map."},
        {"22000 x 22000 pixels", "", folder + "/huge.tif",
         "Can not read " + folder + "/huge.tif: it states 22000 x 22000 pixels, more than an ortho image may have "
                                    "(67240000)."},
        {"15800 x 15800 pixels", "", folder + "/large.tif",
         "Can not read " + folder + "/large.tif: it states 15800 x 15800 pixels, more than an ortho image may have "
                                    "(67240000)."},
        {"an SVG picture naming a pipe", folder + "/svg-pipe.png", folder + "/svg.tif",
         "Can not read " + folder + "/svg.tif: it is no TIFF image."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pipePath = c.pipe.empty() ? folder + "/unused-pipe" : c.pipe;
        const NamedPipe pipe(pipePath);
        auto logging = std::make_unique<LoggingEngine>();
        ASSERT_NE(logging->engine, nullptr);
        open(*logging->engine, c.open);
        EXPECT_TRUE(logging->sink.waitFor(c.message)) << logging->sink.text();
        EXPECT_TRUE(returnsWithin([&] { logging->engine.reset(); }, pipe)) << "the engine waited on the pipe";
        EXPECT_TRUE(logging->collector.all<Tarnel::TileManager>().empty());
        logging.reset();
        std::filesystem::remove(pipePath);
    }
}

// An ortho image is read a piece at a time: an engine going down (the
// window's Quit or Close) ends a load under way within a second, and hands
// out nothing of it.
TEST(OrthoOpen, AStoppingEngineEndsALoadUnderWay)
{
    const std::string folder = caseDir();
    // 8192 x 8192, the largest the mosaic exports: seconds to decode and cut.
    writeBlankTiff(folder + "/large.tif", 8192, 8192);
    // Pixels of zoom level 19: the equator's length over 256 x 2^19.
    const double metres = 2 * M_PI * 6378137.0 / (256.0 * (1 << 19));
    std::ostringstream world;
    world.precision(17);
    world << metres << "\n0\n0\n" << -metres << "\n13358338.9\n3503549.8\n";
    writeFile(folder + "/large.tfw", world.str());
    auto logging = std::make_unique<LoggingEngine>();
    ASSERT_NE(logging->engine, nullptr);
    open(*logging->engine, folder + "/large.tif");
    ASSERT_TRUE(logging->sink.waitFor("Reading " + folder + "/large.tif: 8192 x 8192 pixels."))
        << logging->sink.text();

    const auto before = std::chrono::steady_clock::now();
    logging->engine.reset();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::seconds(1))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_TRUE(logging->collector.all<Tarnel::TileManager>().empty());
}

}  // namespace
}  // namespace orvane::test
