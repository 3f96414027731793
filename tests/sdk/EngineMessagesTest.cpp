#include "tests/sdk/EngineTestSupport.h"

#include "framework/logging/LogSink.h"
#include "tests/support/TestEnv.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace orvane::test {
namespace {

class CapturingSink : public logging::LogSink {
public:
    void send(int, const char*, const char*, int, const struct ::tm*, const char* message, size_t length) override
    {
        std::lock_guard<std::mutex> guard(lock_);
        text_.append(message, length);
    }
    std::string text()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return text_;
    }

private:
    std::mutex lock_;
    std::string text_;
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
    CapturingSink sink;
    Collector collector;
    auto engine = loadEngine();
    ASSERT_NE(engine, nullptr);
    engine->call("AddLogSink", &sink);
    engine->setObjectHandle(&collector);
    GetParam().act(*engine);
    for (int i = 0; i < 500 && sink.text().find(GetParam().message) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(sink.text().find(GetParam().message), std::string::npos) << sink.text();
    engine.reset();
    for (const auto& mosaic : collector.all<Tarnel::TileManager>())
        EXPECT_EQ(mosaic->tile(0, 0, 0), nullptr);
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
                    "only \".tif\" files can be opened"},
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
                    "Frame 9 has no picture"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::test
