#pragma once
// The program's one JPEG reader, for every JPEG it decodes: photos, saved
// and kept thumbnails, the frame panel's pictures and the stream's payloads.
// libjpeg-turbo decodes straight into an image buffer of our own, which for
// photo-sized pictures comes back from the buffer pool already mapped: no
// intermediate picture, no copy. Colour comes out as the toolkit's 32-bit
// RGB would hold it (blue, green, red, 255; type 24), grey as type 0, the
// same pixels the toolkit's reader gives, which uses the same library with
// the same settings; CMYK is turned into colour as the toolkit turns it.
//
// The header is read first, so the picture's size can be checked before any
// pixel memory is taken. A file is read only as far as its header and its
// pixels can reach: the header within the first 64 MB, the rest within
// that plus the picture's raw size.
//
// Work is bounded as well as size. A progressive picture may repeat a scan
// any number of times, and every scan walks every block of the picture: one
// of more scans than kMaxScans is refused. One whose data ends before its
// first scan filled a single row of blocks (a header stating a huge picture
// and no data for it) is refused rather than decoded into a grey picture of
// its stated size. And a decode ends, with nothing, once the stop request of
// its thread's DecodeRun is raised.

#include "framework/image/GImage.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

class JpegPicture {
    Q_DECLARE_TR_FUNCTIONS(JpegPicture)

public:
    // Cameras write one scan, jpegtran -progressive ten (six for grey) and
    // encoders that tune their scan scripts a few dozen.
    static constexpr int kMaxScans = 100;

    // Why decode() gave nothing.
    enum class Refusal { None, Broken, TooManyScans, NoPictureData, Stopped };

    JpegPicture();
    ~JpegPicture();
    JpegPicture(const JpegPicture&) = delete;
    JpegPicture& operator=(const JpegPicture&) = delete;

    // Reads the header of a file (local 8-bit path; opened through the
    // framework's file guard, so regular files only). False when it is no
    // JPEG or its header is broken.
    bool openFile(const std::string& path);
    // The same for a JPEG in memory, which must stay there until the
    // picture is decoded.
    bool openData(const char* data, std::size_t size);
    // Whether what was opened begins as a JPEG does, whether or not the
    // rest of its header could be read.
    bool startsAsJpeg() const { return startsAsJpeg_; }

    int width() const;
    int height() const;
    // False for colour layouts this reader does not know (none that
    // cameras write).
    bool decodable() const;

    // The whole picture, or reduced by 2, 4 or 8 (as libjpeg reduces, each
    // side rounded up); empty when decoding fails or is refused. Once only.
    Tarnel::GImage decode(int reduction = 1);
    Refusal refusal() const { return refusal_; }
    // Why the picture was refused for what it holds, in the user's
    // language ("has more than 100 scans, ..."); empty unless it was.
    QString refusalReason() const;

    // The library's state; opaque, named here for its callbacks.
    struct Decompressor;

private:
    bool readHeader();

    std::unique_ptr<Decompressor> decompressor_;
    std::FILE* file_ = nullptr;
    bool startsAsJpeg_ = false;
    Refusal refusal_ = Refusal::None;
};
