#include "framework/image/GImage.h"

#include "framework/image/BlockPool.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

using Tarnel::GImage;

uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

void expectNoBuffer(const GImage& image)
{
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(image.data, nullptr);
    EXPECT_EQ(image.count, nullptr);
    EXPECT_EQ(image.byteSize(), 0u);
}

TEST(GImage, BufferLayout)
{
    struct Case {
        int cols, rows, type;
        int elemSize;
        size_t bytes;
        size_t countOffset;  // from data, at the first 4-byte boundary after the pixels
    } cases[] = {
        {640, 480, 24, 4, 1228800, 1228800},
        {640, 480, 16, 3, 921600, 921600},
        {3, 1, 0, 1, 3, 4},
        {5, 1, 16, 3, 15, 16},
        {7, 3, 2, 2, 42, 44},
        {2, 2, 5, 4, 16, 16},
        {3, 1, 6, 8, 24, 24},
        {1, 1, 21, 12, 12, 12},
        {3, 3, 1, 1, 9, 12},
        {4000, 3000, 16, 3, 36000000, 36000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << " type " << c.type);
        GImage image;
        image.create(c.cols, c.rows, c.type);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image.cols, c.cols);
        EXPECT_EQ(image.rows, c.rows);
        EXPECT_EQ(image.type, c.type);
        EXPECT_EQ(image.elemSize(), c.elemSize);
        EXPECT_EQ(image.byteSize(), c.bytes);
        EXPECT_EQ(address(image.data) % 16, 0u);

        // The allocation's address lies in the 8 bytes before the pixels, and
        // the pixels start at (address + 23) rounded down to 16.
        uintptr_t block = 0;
        std::memcpy(&block, image.data - 8, 8);
        EXPECT_EQ((block + 23) & ~uintptr_t(15), address(image.data));

        EXPECT_EQ(address(image.count), address(image.data) + c.countOffset);
        EXPECT_EQ(address(image.count) % alignof(int), 0u);
        EXPECT_EQ(*image.count, 1);
        // Every pixel byte is writable without touching the count.
        std::memset(image.data, 0xAB, c.bytes);
        EXPECT_EQ(*image.count, 1);
    }
}

TEST(GImage, CreateCopiesTheSource)
{
    std::vector<unsigned char> source(7 * 5 * 3);
    std::iota(source.begin(), source.end(), 1);
    const GImage image(7, 5, 16, source.data());
    EXPECT_EQ(std::vector<unsigned char>(image.data, image.data + source.size()), source);
    EXPECT_EQ(image.channels(), 3);
    EXPECT_EQ(image.depth(), 0);

    // Re-creating from its own pixels: the old buffer must outlive the copy.
    GImage same = image;
    same.create(7, 1, 16, same.data);
    EXPECT_EQ(std::vector<unsigned char>(same.data, same.data + 21),
              std::vector<unsigned char>(source.begin(), source.begin() + 21));
    EXPECT_EQ(*image.count, 1);
}

TEST(GImage, SizesWithoutBuffer)
{
    struct Case {
        int cols, rows, type;
    } cases[] = {
        {0, 480, 16}, {640, 0, 16}, {-640, 480, 16}, {-4, -4, 0}, {640, 480, -9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << " type " << c.type);
        GImage image(8, 8, 0);
        image.create(c.cols, c.rows, c.type);
        expectNoBuffer(image);
        EXPECT_EQ(image.cols, c.cols);
        EXPECT_EQ(image.rows, c.rows);
        EXPECT_EQ(image.type, c.type);
    }
}

TEST(GImage, OversizedRequestsLeaveTheImageEmpty)
{
    struct Case {
        int cols, rows, type;
    } cases[] = {
        {70000, 70000, 24},        // 19.6 GB
        {65536, 65537, 0},         // one row past 4 GiB
        {INT_MAX, INT_MAX, 4095},  // overflows 64 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << " type " << c.type);
        GImage image(4, 4, 0);
        image.create(c.cols, c.rows, c.type);
        expectNoBuffer(image);
        EXPECT_EQ(image.cols, 0);
        EXPECT_EQ(image.rows, 0);
    }
}

TEST(GImage, CopiesShareOneBuffer)
{
    auto first = std::make_unique<GImage>(64, 32, 24);
    std::memset(first->data, 7, first->byteSize());
    int* count = first->count;
    unsigned char* pixels = first->data;

    auto second = std::make_unique<GImage>(*first);
    EXPECT_EQ(second->data, pixels);
    EXPECT_EQ(second->count, count);
    EXPECT_EQ(*count, 2);

    first.reset();
    EXPECT_EQ(*count, 1);
    EXPECT_EQ(second->data[second->byteSize() - 1], 7);  // the pixels survived
    second.reset();  // freed once: the sanitizer build checks it

    GImage moved(std::move(*std::make_unique<GImage>(2, 2, 0)));
    EXPECT_EQ(*moved.count, 1);
}

TEST(GImage, Assignment)
{
    GImage a(16, 16, 0);
    GImage b(8, 8, 24);
    GImage keepB = b;
    EXPECT_EQ(*b.count, 2);

    b = a;  // drops its reference to the old buffer and shares a's
    EXPECT_EQ(*keepB.count, 1);
    EXPECT_EQ(b.data, a.data);
    EXPECT_EQ(b.cols, 16);
    EXPECT_EQ(b.type, 0);
    EXPECT_EQ(*a.count, 2);

    GImage& self = a;
    a = self;
    EXPECT_EQ(*a.count, 2);
    EXPECT_EQ(a.cols, 16);

    a = GImage();
    EXPECT_EQ(*b.count, 1);

    b = GImage(4, 4, 0);
    EXPECT_EQ(b.cols, 4);
    EXPECT_EQ(*b.count, 1);
}

TEST(GImage, ReleaseAlwaysClears)
{
    GImage a(10, 10, 16);
    GImage b = a;
    b.release();  // not the last reference, still cleared
    expectNoBuffer(b);
    EXPECT_EQ(b.cols, 0);
    EXPECT_EQ(b.rows, 0);
    EXPECT_EQ(*a.count, 1);
    b.release();  // and the destructor after it cannot drop a's reference
    EXPECT_EQ(*a.count, 1);

    a.release();
    expectNoBuffer(a);
}

TEST(GImage, ForeignCountIsNeverFreedHere)
{
    // An engine image: pixels and count belong to a record of the engine's,
    // so dropping the last reference here must not free anything.
    struct EngineRecord {
        int count = 1;
        unsigned char pixels[4 * 4 * 4] = {};
    } record;
    {
        GImage engine;
        engine.cols = 4;
        engine.rows = 4;
        engine.type = 24;
        engine.data = record.pixels;
        engine.count = &record.count;
        GImage copy = engine;
        EXPECT_EQ(record.count, 2);
        engine.release();
        EXPECT_EQ(record.count, 1);
    }
    EXPECT_EQ(record.count, 0);

    // Pixels without a count (a borrowed view) are never counted or freed.
    unsigned char borrowed[12] = {};
    GImage view;
    view.cols = 2;
    view.rows = 2;
    view.type = 16;
    view.data = borrowed;
    GImage other = view;
    EXPECT_EQ(other.data, borrowed);
    other.release();
    EXPECT_TRUE(other.empty());
}

}  // namespace

namespace {

using Tarnel::BlockPool;

// A photo-sized picture of a given width, big enough to be pooled.
constexpr int kBigRows = 1000;

TEST(GImagePool, ReleasedBufferServesTheNextPictureOfItsSize)
{
    BlockPool::instance().clear();
    unsigned char* first = nullptr;
    {
        GImage picture(1000, kBigRows, 24);
        first = picture.data;
        std::memset(picture.data, 0x5A, picture.byteSize());
    }
    EXPECT_EQ(BlockPool::instance().waitingBlocks(), 1u);

    GImage next(1000, kBigRows, 24);
    EXPECT_EQ(next.data, first);
    EXPECT_EQ(BlockPool::instance().waitingBlocks(), 0u);
    // The recycled block is laid out as a fresh one.
    EXPECT_EQ(*next.count, 1);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(next.count), next.data + next.byteSize());
    uintptr_t block = 0;
    std::memcpy(&block, next.data - 8, 8);
    EXPECT_EQ((block + 23) & ~uintptr_t(15), address(next.data));

    // Another size takes no block of this one.
    next.release();
    GImage other(1000, kBigRows, 16);
    EXPECT_NE(other.data, first);
    EXPECT_EQ(BlockPool::instance().waitingBlocks(), 1u);
}

TEST(GImagePool, KeepsOnlyRecentSizesAndBoundedAmounts)
{
    BlockPool::instance().clear();
    // Small pictures are left to the allocator.
    GImage(64, 64, 24).release();
    EXPECT_EQ(BlockPool::instance().waitingBlocks(), 0u);

    // Many pictures dropped at once: the pool keeps a bounded few.
    {
        std::vector<GImage> many;
        for (size_t i = 0; i < BlockPool::kMaxBlocks + 2; ++i)
            many.emplace_back(2000, 1500, 24);
    }
    EXPECT_LE(BlockPool::instance().waitingBlocks(), BlockPool::kMaxBlocks);
    EXPECT_LE(BlockPool::instance().waitingBytes(), BlockPool::kMaxBytes);
    EXPECT_GT(BlockPool::instance().waitingBlocks(), 0u);

    // A size not asked for lately is freed, not kept.
    BlockPool::instance().clear();
    GImage old(1000, kBigRows, 24);
    for (int i = 1; i <= int(BlockPool::kRecentSizes); ++i)
        GImage(1000 + i, kBigRows, 24).release();
    const std::size_t waiting = BlockPool::instance().waitingBlocks();
    old.release();
    EXPECT_EQ(BlockPool::instance().waitingBlocks(), waiting);
}

}  // namespace
