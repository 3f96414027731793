#pragma once
// H.264 streams made by the ffmpeg program at test time, with ffmpeg's own
// BGRA decoding of them as the reference pictures.

#include <cstddef>
#include <string>
#include <vector>

namespace orvane::test {

struct EncodedStream {
    std::string bytes;                    // Annex-B
    std::vector<std::size_t> unitStarts;  // byte offset of every access unit
    // The picture type ffprobe gives each access unit: 'I', 'P' or 'B'.
    std::vector<char> unitTypes;
    int width = 0;
    int height = 0;
    // ffmpeg's BGRA pictures in display order, and the access unit each one
    // was coded in.
    std::vector<std::string> pictures;
    std::vector<int> unitOfPicture;

    std::string unit(std::size_t index) const;
    // The reference picture coded in access unit `unit`; null when none is.
    const std::string* pictureOfUnit(int unit) const;
};

struct EncodeOptions {
    std::string pixelFormat = "yuv420p";
    int bFrames = 2;     // at most this many B frames in a row
    int keyInterval = 0;  // pictures from one IDR picture to the next; 0: x264's own choice
    bool delimiters = true;
    // Key pictures give way to a column of intra blocks sweeping across the
    // pictures, with a recovery point where each sweep begins.
    bool intraRefresh = false;
};

// Encodes `frames` pictures of the lavfi graph `source` with libx264.
// Access units are found by ffprobe's packets, so a stream without
// delimiters is cut as ffmpeg cuts it. False when ffmpeg fails; the reason
// is in `error`.
bool makeEncodedStream(const std::string& name, const std::string& source, int frames,
                       EncodedStream& stream, std::string& error, const EncodeOptions& options = {});

// Peak signal-to-noise ratio of two BGRA pictures of the same size, over
// the colour bytes; a large number for identical pictures.
double psnr(const unsigned char* a, const unsigned char* b, std::size_t pixels);

// The columns [left, left + width) of a BGRA picture `stride` pixels wide.
std::string cropColumns(const std::string& picture, int stride, int left, int width);

}  // namespace orvane::test
