#pragma once
// JPEG pictures decoded by libjpeg-turbo straight into an image buffer of our
// own, which for photo-sized pictures comes back from the buffer pool already
// mapped: no intermediate picture, no copy. Colour comes out as the toolkit's
// 32-bit RGB would hold it (blue, green, red, 255; type 24), grey as type 0,
// the same pixels the toolkit's reader gives, which uses the same library
// with the same settings.
//
// The header is read first, so the picture's size can be checked before any
// pixel memory is taken. A file is read only as far as its header and its
// pixels can reach: the header within the first 64 MB, the rest within
// that and the picture's raw size.

#include "framework/image/GImage.h"

#include <cstdio>
#include <memory>
#include <string>

class JpegPicture {
public:
    JpegPicture();
    ~JpegPicture();
    JpegPicture(const JpegPicture&) = delete;
    JpegPicture& operator=(const JpegPicture&) = delete;

    // Reads the header of a file (local 8-bit path; opened through the
    // framework's file guard, so regular files only). False when it is no
    // JPEG or its header is broken.
    bool openFile(const std::string& path);
    // Whether the file opened begins as a JPEG does, whether or not the rest
    // of its header could be read.
    bool startsAsJpeg() const { return startsAsJpeg_; }

    int width() const;
    int height() const;
    // False for colour layouts this reader leaves to the toolkit (CMYK).
    bool decodable() const;

    // The whole picture; empty when decoding fails. Once only.
    Tarnel::GImage decode();

private:
    struct Decompressor;

    std::unique_ptr<Decompressor> decompressor_;
    std::FILE* file_ = nullptr;
    bool startsAsJpeg_ = false;
};
