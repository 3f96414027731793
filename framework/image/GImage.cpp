#include "framework/image/GImage.h"

#include "framework/image/BlockPool.h"

#include <cstring>
#include <utility>

namespace Tarnel {

namespace {

constexpr int64_t kMaxBytes = int64_t(4) << 30;
// Room for the alignment of data, the address before it and the count after.
constexpr size_t kSlack = 32;

// Pixel bytes of a cols x rows image, computed in 64 bits; 0 when the size
// is zero or negative, -1 when it is too large to allocate.
int64_t pixelBytes(int cols, int rows, int type)
{
    const int64_t elem = GImage::elemSizeOf(type);
    if (cols <= 0 || rows <= 0 || elem <= 0)
        return 0;
    int64_t bytes = 0;
    if (__builtin_mul_overflow(int64_t(cols) * rows, elem, &bytes) || bytes > kMaxBytes)
        return -1;
    return bytes;
}

int* countSlot(unsigned char* data, int64_t bytes)
{
    const uintptr_t end = reinterpret_cast<uintptr_t>(data) + uintptr_t(bytes);
    return reinterpret_cast<int*>((end + 3) & ~uintptr_t(3));
}

void* blockOf(const unsigned char* data)
{
    void* block = nullptr;
    std::memcpy(&block, data - sizeof block, sizeof block);
    return block;
}

void addReference(int* count)
{
    if (count)
        __atomic_add_fetch(count, 1, __ATOMIC_RELAXED);
}

}  // namespace

int GImage::elemSizeOf(int type) { return (1 << ((type >> 1) & 3)) * ((type >> 3) + 1); }

size_t GImage::byteSize() const
{
    if (!data)
        return 0;
    const int64_t bytes = pixelBytes(cols, rows, type);
    return bytes > 0 ? size_t(bytes) : 0;
}

GImage::GImage(const GImage& other)
    : cols(other.cols), rows(other.rows), type(other.type), data(other.data), count(other.count)
{
    addReference(count);
}

GImage::GImage(GImage&& other) noexcept
    : cols(std::exchange(other.cols, 0)),
      rows(std::exchange(other.rows, 0)),
      type(other.type),
      data(std::exchange(other.data, nullptr)),
      count(std::exchange(other.count, nullptr))
{
}

GImage& GImage::operator=(const GImage& other)
{
    if (this == &other)
        return *this;
    // Taking the new reference first keeps a buffer both images share alive.
    addReference(other.count);
    release();
    cols = other.cols;
    rows = other.rows;
    type = other.type;
    data = other.data;
    count = other.count;
    return *this;
}

GImage& GImage::operator=(GImage&& other) noexcept
{
    if (this == &other)
        return *this;
    release();
    cols = std::exchange(other.cols, 0);
    rows = std::exchange(other.rows, 0);
    type = other.type;
    data = std::exchange(other.data, nullptr);
    count = std::exchange(other.count, nullptr);
    return *this;
}

void GImage::create(int cols_, int rows_, int type_, const void* source)
{
    const int64_t bytes = pixelBytes(cols_, rows_, type_);
    void* block = bytes > 0 ? BlockPool::instance().take(size_t(bytes) + kSlack) : nullptr;
    unsigned char* pixels = nullptr;
    int* counter = nullptr;
    if (block) {
        pixels = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(block) + 23) & ~uintptr_t(15));
        std::memcpy(pixels - sizeof block, &block, sizeof block);
        counter = countSlot(pixels, bytes);
        *counter = 1;
        if (source)
            std::memcpy(pixels, source, size_t(bytes));
    }
    // Released only now: the source may be this image's own pixels.
    release();
    const bool failed = bytes < 0 || (bytes > 0 && !block);
    cols = failed ? 0 : cols_;
    rows = failed ? 0 : rows_;
    type = type_;
    data = pixels;
    count = counter;
}

void GImage::release()
{
    if (data && count) {
        // Only a count where this file puts it marks a block allocated here;
        // any other belongs to a buffer record of the engine.
        const int64_t bytes = pixelBytes(cols, rows, type);
        const bool ours = bytes > 0 && count == countSlot(data, bytes);
        if (__atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL) == 0 && ours)
            BlockPool::instance().give(blockOf(data), size_t(bytes) + kSlack);
    }
    cols = 0;
    rows = 0;
    data = nullptr;
    count = nullptr;
}

}  // namespace Tarnel
