// Live frames have no file to read their picture from again: the engine
// keeps small copies of its own for its newest frames, which the frames it
// hands out give back, and no more of them however long the stream runs.
// Photos are read again from their files and keep nothing.

#include "tests/sdk/EngineTestSupport.h"

#include "sdk/KeptPictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane::test {
namespace {

// Type 16: red, green, blue.
Rgba rgbAt(const Tarnel::GImage& image, int x, int y)
{
    const unsigned char* p = image.data + (std::size_t(y) * image.cols + x) * 3;
    return {p[0], p[1], p[2], 255};
}

class KeptPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        configureEngine(store);
        engine = startEngine(store, collector);
        ASSERT_NE(engine, nullptr);
    }

    // Maps the frame and waits for its results; the kept frame and the map.
    void map(const SPtr<TestFrame>& frame)
    {
        const std::size_t before = collector.items().size();
        ASSERT_TRUE(engine->processFrame(frame));
        ASSERT_TRUE(collector.waitForCount(before + kResultsPerFrame));
        newest = collector.all<Tarnel::Map>().back();
        kept = newest->frame(frame->_id);
        ASSERT_NE(kept, nullptr);
    }

    Tarnel::Config store;
    Collector collector;
    SPtr<OrvaneSystem> engine;
    SPtr<Tarnel::Map> newest;
    SPtr<Tarnel::MapFrame> kept;
};

TEST_F(KeptPictures, ALiveFrameGivesASmallCopyOfItsPictureThatItsCameraDescribes)
{
    const auto frame = liveFrame(1, 1280, 960);
    ASSERT_NO_FATAL_FAILURE(map(frame));

    const Tarnel::GImage picture = kept->image(0, 0);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.cols, 512);
    EXPECT_EQ(picture.rows, 384);
    ASSERT_EQ(picture.type, 16);
    EXPECT_EQ(rgbAt(picture, 128, 96), kRed);
    EXPECT_EQ(rgbAt(picture, 384, 96), kBlue);
    EXPECT_EQ(rgbAt(picture, 128, 288), kGreen);
    EXPECT_EQ(rgbAt(picture, 384, 288), kYellow);
    EXPECT_EQ(kept->camera(0).width(), 512);
    EXPECT_EQ(kept->camera(0).height(), 384);

    // Every point the frame sees lies in the copy, on a pixel of the
    // colour the engine gave the point from the whole picture.
    std::map<std::uint64_t, int> seen;
    ASSERT_TRUE(kept->observations(seen));
    ASSERT_FALSE(seen.empty());
    for (const auto& [pointId, feature] : seen) {
        Point2d pixel;
        ASSERT_TRUE(kept->featurePixel(feature, pixel));
        ASSERT_TRUE(pixel.x >= 0 && pixel.x < 512 && pixel.y >= 0 && pixel.y < 384) << pixel.x << "," << pixel.y;
        const Point3_<unsigned char> colour = newest->point(pointId)->color();
        EXPECT_EQ(rgbAt(picture, int(pixel.x), int(pixel.y)), (Rgba{colour.x, colour.y, colour.z, 255}))
            << "feature " << feature;
    }

    // The frame's own picture, from the decoder's pool, is held by the frame
    // and this test only.
    const Tarnel::GImage own = frame->image(0, 0);
    EXPECT_EQ(*own.count, 2);
    EXPECT_EQ(kept->type(), "KeyFrame");
}

TEST_F(KeptPictures, APhotoKeepsNothingAndIsReadFromItsFile)
{
    const auto frame = liveFrame(1, 1280, 960);
    frame->path = "/pictures/1.jpg";
    ASSERT_NO_FATAL_FAILURE(map(frame));

    EXPECT_TRUE(kept->image(0, 0).empty());
    EXPECT_EQ(kept->camera(0).width(), 1280);
    EXPECT_EQ(kept->camera(0).height(), 960);
    std::string path;
    kept->call("GetImagePath", &path);
    EXPECT_EQ(path, "/pictures/1.jpg");
}

TEST_F(KeptPictures, OnlyTheNewestFramesKeepPicturesHoweverLongTheStream)
{
    const std::uint64_t count = 2 * orvanesdk::kKeptFrames + 5;
    for (std::uint64_t id = 1; id <= count; ++id) {
        ASSERT_NO_FATAL_FAILURE(map(liveFrame(id, 640, 480)));

        std::vector<SPtr<Tarnel::MapFrame>> frames;
        ASSERT_TRUE(newest->frames(frames));
        ASSERT_EQ(frames.size(), id);
        std::size_t holding = 0;
        std::size_t bytes = 0;
        for (const auto& frame : frames) {
            const Tarnel::GImage picture = frame->image(0, 0);
            if (picture.empty())
                continue;
            ++holding;
            bytes += picture.byteSize();
            EXPECT_LE(std::max(picture.cols, picture.rows), orvanesdk::kKeptLongSide);
            EXPECT_GT(frame->_id + orvanesdk::kKeptFrames, id) << "frame " << frame->_id << " is not among the newest";
        }
        ASSERT_EQ(holding, std::min<std::size_t>(id, orvanesdk::kKeptFrames)) << "after frame " << id;
        ASSERT_LE(bytes, orvanesdk::kKeptFrames * orvanesdk::kKeptPictureBytes);
    }
}

// A long flight's frames of one camera hold one camera model between them,
// not one each; a camera of another size gets its own.
TEST_F(KeptPictures, FramesOfOneCameraShareOneCameraModel)
{
    std::vector<SPtr<Tarnel::MapFrame>> mapped;
    for (const auto& [id, width] : {std::pair{1, 640}, {2, 640}, {3, 320}, {4, 640}}) {
        ASSERT_NO_FATAL_FAILURE(map(liveFrame(id, width, width * 3 / 4)));
        mapped.push_back(kept);
    }
    const auto model = [&](std::size_t k) { return mapped[k]->camera(0).impl().get(); };
    EXPECT_EQ(model(0), model(1));
    EXPECT_EQ(model(0), model(3));
    EXPECT_NE(model(0), model(2));
    EXPECT_EQ(mapped[2]->camera(0).width(), 320);
}

}  // namespace
}  // namespace orvane::test
