#pragma once
// The bytes of a JPEG as the segment walk asks for them: a buffer in memory,
// or a file of which only the walked segments are read.

#include "framework/util/InputFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class JpegSource {
public:
    virtual ~JpegSource();
    // The number of bytes the walk may look at.
    virtual uint64_t size() const = 0;
    // The bytes [offset, offset + length), which must lie within size().
    // Valid until the next call; null when they cannot be read.
    virtual const unsigned char* bytes(uint64_t offset, size_t length) = 0;
};

class MemoryJpegSource : public JpegSource {
public:
    MemoryJpegSource(const unsigned char* data, size_t length) : data_(data), length_(length) {}
    uint64_t size() const override { return length_; }
    const unsigned char* bytes(uint64_t offset, size_t) override { return data_ + offset; }

private:
    const unsigned char* data_;
    size_t length_;
};

class FileJpegSource : public JpegSource {
public:
    // Metadata sits at the head of a JPEG; nothing past this many bytes is read.
    static constexpr uint64_t maxBytes = uint64_t(64) << 20;

    // Opens a regular file through the framework's guard; isOpen() tells
    // whether that worked.
    explicit FileJpegSource(const std::string& path);

    bool isOpen() const { return file_.isOpen(); }
    uint64_t size() const override { return size_; }
    const unsigned char* bytes(uint64_t offset, size_t length) override;

private:
    Tarnel::InputFile file_;
    uint64_t size_ = 0;
    std::vector<unsigned char> buffer_;
};
