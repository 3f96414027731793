#include "tests/support/decodes/CraftedJpegs.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <jpeglib.h>

namespace orvane::test {

namespace {

const std::string kStartOfScan("\xFF\xDA", 2);
const std::string kEndOfImage("\xFF\xD9", 2);

std::string compress(int width, int height, CraftedPixels pixels, bool progressive)
{
    const bool grey = pixels != CraftedPixels::Colour;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // Noise, so that every scan carries data for every block.
    std::mt19937 random(7);
    std::vector<JSAMPLE> row(std::size_t(width) * std::size_t(info.input_components));
    while (info.next_scanline < info.image_height) {
        for (JSAMPLE& sample : row)
            sample = pixels == CraftedPixels::FlatGrey ? JSAMPLE(128) : JSAMPLE(random() & 0xFF);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

}  // namespace

std::string manyScanJpeg(int width, int height, int scans, CraftedPixels pixels)
{
    std::string bytes = compress(width, height, pixels, scans > 1);
    if (scans <= 1)
        return bytes;
    // Entropy-coded data stuffs every 0xFF with a zero, so the last
    // start-of-scan marker begins the last scan, which runs to the end
    // marker. Tables do not change after it.
    const std::size_t last = bytes.rfind(kStartOfScan);
    const std::size_t end = bytes.size() - kEndOfImage.size();
    const std::string lastScan = bytes.substr(last, end - last);
    std::string many = bytes.substr(0, end);
    for (int scan = scanCount(bytes); scan < scans; ++scan)
        many += lastScan;
    return many + kEndOfImage;
}

std::string jpegWithoutScanData(int width, int height)
{
    std::string bytes = compress(16, 16, CraftedPixels::Grey, false);
    // Baseline frame header: FF C0, length, precision, height, width.
    const std::size_t frame = bytes.find(std::string("\xFF\xC0", 2));
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    // The scan's header: the marker and as many bytes as its length says.
    const std::size_t scan = bytes.find(kStartOfScan);
    const std::size_t length = std::size_t(static_cast<unsigned char>(bytes[scan + 2])) << 8 |
                               static_cast<unsigned char>(bytes[scan + 3]);
    return bytes.substr(0, scan + 2 + length);
}

int scanCount(const std::string& jpeg)
{
    int count = 0;
    for (std::size_t at = jpeg.find(kStartOfScan); at != std::string::npos; at = jpeg.find(kStartOfScan, at + 2))
        ++count;
    return count;
}

}  // namespace orvane::test
