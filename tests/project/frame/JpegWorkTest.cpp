// The JPEG reader's bounds on work: pictures of more scans than cameras
// write, and headers with no picture data behind them, are refused with
// their reason, told once per run; a decode ends when its run is asked to
// stop.

#include "project/frame/DecodeRun.h"
#include "project/frame/FrameImage.h"
#include "project/frame/JpegPicture.h"
#include "tests/project/frame/ClaimedSizeJpeg.h"
#include "tests/support/LogLines.h"
#include "tests/support/TestEnv.h"
#include "tests/support/decodes/CraftedJpegs.h"
#include "tests/support/decodes/JpegDecodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace orvane::test;

namespace {

std::string refusedLine(const std::string& path, const std::string& reason)
{
    return "Picture not decoded: " + path + " " + reason;
}

const std::string kTooManyScans = "has more than 100 scans, more than any camera writes";

std::string writeCase(const std::string& name, const std::string& bytes)
{
    const std::string path = caseDir() + "/" + name;
    writeFile(path, bytes);
    return path;
}

}  // namespace

TEST(JpegWork, PicturesOfMoreScansThanCamerasWriteAreRefused)
{
    const std::string many = writeCase("many.jpg", manyScanJpeg(64, 48, 300));
    const std::string usual = writeCase("usual.jpg", manyScanJpeg(64, 48, 10));
    ASSERT_EQ(scanCount(readFile(many)), 300);
    // The file is a JPEG djpeg decodes, with warnings of the repeated scans
    // (its exit code 2), and refuses (1) only when told to cap its scans.
    if (haveProgram("djpeg")) {
        EXPECT_EQ(runCommand("djpeg -outfile /dev/null '" + many + "' 2>/dev/null").exitCode, 2);
        EXPECT_EQ(runCommand("djpeg -maxscans 100 -outfile /dev/null '" + many + "' 2>/dev/null").exitCode, 1);
    }

    LogLines log;
    EXPECT_TRUE(readPicture(many).empty());
    EXPECT_TRUE(readThumbnail(many).empty());
    // Outside any run every refusal is told.
    EXPECT_EQ(log.count(refusedLine(many, kTooManyScans)), 2);
    const Tarnel::GImage picture = readPicture(usual);
    EXPECT_EQ(picture.cols, 64);
    EXPECT_EQ(picture.rows, 48);
    EXPECT_EQ(readThumbnail(usual).cols, 128);
}

TEST(JpegWork, AHeaderWithoutPictureDataIsRefused)
{
    // A few hundred bytes stating 15800 x 15800 pixels, just within the
    // photo limit: cut after the scan's header, or with the data of a
    // 16 x 16 picture.
    const QByteArray claimed = jpegClaiming(15800, 15800);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut.jpg", jpegWithoutScanData(15800, 15800)},
        {"claimed.jpg", std::string(claimed.constData(), std::size_t(claimed.size()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 1000u);
        const std::string path = writeCase(c.name, c.bytes);
        LogLines log;
        EXPECT_TRUE(readPicture(path).empty());
        EXPECT_TRUE(log.has(refusedLine(path, "holds no picture data for the 15800 x 15800 pixels it states")));
    }
}

TEST(JpegWork, ARunTellsItsFirstRefusalOnly)
{
    const std::string many = writeCase("many.jpg", manyScanJpeg(64, 48, 200));
    const std::string other = writeCase("other.jpg", manyScanJpeg(48, 64, 200, CraftedPixels::Grey));
    const std::string empty = writeCase("empty.jpg", jpegWithoutScanData(4000, 3000));
    LogLines log;
    {
        const std::atomic<bool> stop{false};
        const DecodeRun run(stop);
        for (const std::string& path : {many, other, empty})
            EXPECT_TRUE(readPicture(path).empty()) << path;
    }
    EXPECT_EQ(log.lines(), std::vector<std::string>{refusedLine(many, kTooManyScans)});
    // The next run tells again.
    const std::atomic<bool> stop{false};
    const DecodeRun run(stop);
    EXPECT_TRUE(readPicture(other).empty());
    EXPECT_TRUE(log.has(refusedLine(other, kTooManyScans)));
}

// The stop request is raised once the decode is under way (its header
// read, its pixels' memory taken), from another thread: the decode ends
// with nothing and without telling, whether the scans are still being
// taken in or the rows given out.
TEST(JpegWork, ADecodeEndsWhenItsRunIsAskedToStop)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"progressive.jpg", manyScanJpeg(512, 384, 60)},
        {"baseline.jpg", manyScanJpeg(512, 384, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeCase(c.name, c.bytes);
        ASSERT_EQ(readPicture(path).cols, 512) << "decodes when not stopped";

        std::atomic<bool> stop{false};
        JpegPicture jpeg;
        Tarnel::GImage picture;
        LogLines log;
        {
            HeldDecodes held([&stop] { return stop.load(); });
            std::thread decoding([&] {
                const DecodeRun run(stop);
                if (jpeg.openFile(path))
                    picture = jpeg.decode();
            });
            EXPECT_TRUE(held.waitForOne());
            stop = true;
            decoding.join();
            EXPECT_TRUE(held.released());
        }
        EXPECT_TRUE(picture.empty());
        EXPECT_EQ(jpeg.refusal(), JpegPicture::Refusal::Stopped);
        EXPECT_TRUE(log.lines().empty());
    }
}
