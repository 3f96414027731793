#pragma once

#include <cstddef>
#include <cstdint>

namespace Tarnel {

// The picture the program and the mapping engine exchange: a small value
// sharing one pixel buffer by an atomic reference count, so frames, decoded
// pictures and mosaic tiles can be copied across threads without copying
// pixels. Pixels are filled before an image is shared and only read after.
//
// type is the usual computer-vision code: depth in the low three bits
// (0 u8, 1 s8, 2 u16, 3 s16, 4 s32, 5 f32, 6 f64), channels - 1 above them;
// 0 is grey, 16 three 8-bit channels, 24 four.
//
// A buffer made here is one allocation: data is 16-byte aligned with the
// allocation's address in the 8 bytes before it, rows follow each other
// without padding, and the int count sits at the first 4-byte boundary after
// the last pixel byte. Big allocations go back to a small pool when their
// last reference goes, for the next picture of the same size (BlockPool.h).
// The engine may hand over images whose count lives elsewhere, in a record
// of its own; those are never freed here.
class GImage {
public:
    GImage() = default;
    GImage(int cols_, int rows_, int type_, const void* source = nullptr) { create(cols_, rows_, type_, source); }
    GImage(const GImage& other);
    GImage(GImage&& other) noexcept;
    GImage& operator=(const GImage& other);
    GImage& operator=(GImage&& other) noexcept;
    ~GImage() { release(); }

    // Gives the image a new buffer of cols x rows pixels, copied from source
    // (one contiguous block of rows) when it is given. A size of zero or a
    // negative dimension makes no buffer but keeps the given values; a buffer
    // that cannot be had (over 4 GiB, or no memory) leaves the image empty.
    void create(int cols_, int rows_, int type_, const void* source = nullptr);
    // Drops this image's reference, giving the buffer up with the last one,
    // and leaves the image empty.
    void release();

    bool empty() const { return data == nullptr; }
    int depth() const { return type & 7; }
    int channels() const { return (type >> 3) + 1; }
    int elemSize() const { return elemSizeOf(type); }
    // Bytes of pixels: cols x rows x element size; 0 when there is no buffer.
    size_t byteSize() const;

    static int elemSizeOf(int type);

    int cols = 0;
    int rows = 0;
    int type = 0;
    unsigned char* data = nullptr;
    int* count = nullptr;
};

}  // namespace Tarnel
