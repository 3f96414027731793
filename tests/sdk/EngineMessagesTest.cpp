/*
 * Drives the engine with input it has to refuse or make an assumption about, and checks what it
 * logs. Each case pairs an action, run on a fresh LoggingEngine, with a text awaited in that
 * engine's sink. The engine reports from its own threads, so the tests wait for a message or a
 * count of results before they judge. A separate test counts how often the assumed field of view
 * is announced.
 */
#include "tests/sdk/EngineTestSupport.h"

#include "tests/support/TestEnv.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvane::test {
namespace {

// The name ends up in the test's name, so gtest needs it unique and without spaces or punctuation.
// The message is matched as a substring of the whole log.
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
    // Bound by reference, so this drops the engine held in logging. It goes before the check so
    // that no mosaic is added meanwhile; with none collected the loop simply passes.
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
    // Built by hand because nadirFrame has a fixed 64x48 picture. camera_ stays
    // default-constructed, like uncalibrated, so the new picture size is what makes this a second
    // camera.
    auto larger = std::make_shared<TestFrame>(4, quarteredPicture(80, 60));
    larger->fix = Point3d(120, 30, 450);
    larger->heightAboveGround = 50;
    engine->processFrame(larger);
    // All 20 results, five for each of four frames, must be in before the log is read, or a late
    // message would go uncounted.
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

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineMessages,
    ::testing::Values(
        MessageCase{"MissingTif", [](OrvaneSystem& e) { openFile(e, tempDir() + "/missing.tif"); }, "Can not read "},
        MessageCase{"NotATif", [](OrvaneSystem& e) { openFile(e, tempDir() + "/ortho.png"); },
                    "only \".tif\" and \".tiff\" files can be opened"},
        MessageCase{"TifWithoutWorldFile",
                    [](OrvaneSystem& e) {
                        // A real TIFF, but no world file is written beside it.
                        QImage picture(8, 8, QImage::Format_RGB32);
                        picture.fill(Qt::red);
                        picture.save(QString::fromStdString(tempDir() + "/plain.tif"), "TIFF");
                        openFile(e, tempDir() + "/plain.tif");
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
                        // Without a yaw the frame reports no attitude and the pitch would go
                        // unused. At -20 degrees the picture's top edge, atan(24 / 40) or about 31
                        // degrees above the axis, looks some 11 degrees above the horizon.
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
                        // From 40000 m the footprint is 64 / 40 * 40000 = 64000 m wide. A tile of
                        // zoom 17, the coarsest level set here, spans about 265 m at latitude 30,
                        // so the picture would need some 240 tiles across.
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

}  // namespace
}  // namespace orvane::test
