#include "project/frame/JpegPicture.h"

#include "framework/util/InputFile.h"
#include "project/frame/DecodeRun.h"

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <csetjmp>
#include <unistd.h>

namespace {

constexpr int kGreyType = 0;
constexpr int kBgraType = 24;

// The library skips any bytes between markers while it looks for the next
// one, so a start marker followed by gigabytes of zeros would keep it
// reading for minutes. The header has to come within the bytes an EXIF
// reader looks at, and the whole picture within that and its raw size.
constexpr std::uint64_t kMaxHeaderBytes = std::uint64_t(64) << 20;

// Reads a file up to a bound, or hands over bytes in memory once.
struct BoundedSource {
    jpeg_source_mgr manager;  // first, so the library's pointer is ours
    std::FILE* file = nullptr;
    const JOCTET* memory = nullptr;
    std::size_t memorySize = 0;
    std::uint64_t fed = 0;
    std::uint64_t limit = kMaxHeaderBytes;
    std::array<JOCTET, 64 * 1024> buffer;
};

}  // namespace

struct JpegPicture::Decompressor {
    jpeg_decompress_struct info{};
    // libjpeg reports a fatal error by calling error_exit, which must not
    // return; it jumps back to the call into the library instead. A refusal
    // takes the same way out.
    jpeg_error_mgr errors{};
    std::jmp_buf jump;
    jpeg_progress_mgr progress{};
    BoundedSource source{};
    Refusal refusal = Refusal::None;
    bool created = false;
    bool headerRead = false;
};

namespace {

using Decompressor = JpegPicture::Decompressor;

Decompressor& decompressorOf(j_common_ptr info)
{
    return *static_cast<Decompressor*>(info->client_data);
}

[[noreturn]] void refuse(j_common_ptr info, JpegPicture::Refusal refusal)
{
    Decompressor& d = decompressorOf(info);
    d.refusal = refusal;
    std::longjmp(d.jump, 1);
}

[[noreturn]] void jumpOnError(j_common_ptr info)
{
    refuse(info, JpegPicture::Refusal::Broken);
}

// Warnings (a cut-off file, a damaged entropy segment) leave a usable
// picture, as the toolkit's reader keeps it, and are not printed; but data
// that ends before the first scan filled its first row of blocks leaves
// nothing of the picture it states.
void watchWarnings(j_common_ptr common, int level)
{
    if (level != -1 || common->err->msg_code != JWRN_HIT_MARKER)
        return;
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number <= 1 && info->input_iMCU_row == 0)
        refuse(common, JpegPicture::Refusal::NoPictureData);
}

// Called for every row of blocks the library takes in, every scan, and
// every band of rows given out.
void watchProgress(j_common_ptr common)
{
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > JpegPicture::kMaxScans)
        refuse(common, JpegPicture::Refusal::TooManyScans);
    if (DecodeRun::stopRequested())
        refuse(common, JpegPicture::Refusal::Stopped);
}

BoundedSource& sourceOf(j_decompress_ptr info)
{
    return *reinterpret_cast<BoundedSource*>(info->src);
}

void startSource(j_decompress_ptr) {}

// Past the bound, or at the data's end, the library is given an end
// marker, as its own file source does at the end: what came before still
// decodes.
boolean fillSource(j_decompress_ptr info)
{
    static const JOCTET endOfImage[] = {0xFF, JPEG_EOI};
    BoundedSource& source = sourceOf(info);
    std::size_t got = 0;
    if (source.memory) {
        if (source.fed == 0 && source.memorySize > 0) {
            source.manager.next_input_byte = source.memory;
            got = source.memorySize;
        }
    } else if (source.fed < source.limit) {
        const std::size_t wanted =
            std::size_t(std::min<std::uint64_t>(source.buffer.size(), source.limit - source.fed));
        got = std::fread(source.buffer.data(), 1, wanted, source.file);
        source.manager.next_input_byte = source.buffer.data();
    }
    source.fed += got;
    if (got == 0) {
        source.manager.next_input_byte = endOfImage;
        source.manager.bytes_in_buffer = sizeof endOfImage;
    } else {
        source.manager.bytes_in_buffer = got;
    }
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count)
{
    BoundedSource& source = sourceOf(info);
    while (count > 0) {
        if (source.manager.bytes_in_buffer == 0)
            fillSource(info);
        const std::size_t skipped = std::min<std::size_t>(std::size_t(count), source.manager.bytes_in_buffer);
        source.manager.next_input_byte += skipped;
        source.manager.bytes_in_buffer -= skipped;
        count -= long(skipped);
    }
}

void endSource(j_decompress_ptr) {}

bool beginsAsJpeg(const unsigned char* start, std::size_t size)
{
    return size >= 2 && start[0] == 0xFF && start[1] == 0xD8;
}

bool isCmyk(J_COLOR_SPACE space)
{
    return space == JCS_CMYK || space == JCS_YCCK;
}

// CMYK as the toolkit shows it: the inverted form Adobe writes, each colour
// scaled by the black channel's value, into blue, green, red, 255.
void cmykToBgra(unsigned char* row, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i, row += 4) {
        const int c = row[0], m = row[1], y = row[2], k = row[3];
        row[0] = static_cast<unsigned char>(k * y / 255);
        row[1] = static_cast<unsigned char>(k * m / 255);
        row[2] = static_cast<unsigned char>(k * c / 255);
        row[3] = 255;
    }
}

}  // namespace

JpegPicture::JpegPicture() : decompressor_(std::make_unique<Decompressor>())
{
    Decompressor& d = *decompressor_;
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = jumpOnError;
    d.errors.emit_message = watchWarnings;
    if (setjmp(d.jump))
        return;
    jpeg_create_decompress(&d.info);
    d.info.client_data = &d;
    d.progress.progress_monitor = watchProgress;
    d.info.progress = &d.progress;
    d.source.manager.init_source = startSource;
    d.source.manager.fill_input_buffer = fillSource;
    d.source.manager.skip_input_data = skipSource;
    d.source.manager.resync_to_restart = jpeg_resync_to_restart;
    d.source.manager.term_source = endSource;
    d.created = true;
}

JpegPicture::~JpegPicture()
{
    if (decompressor_->created)
        jpeg_destroy_decompress(&decompressor_->info);
    if (file_)
        std::fclose(file_);
}

bool JpegPicture::openFile(const std::string& path)
{
    Decompressor& d = *decompressor_;
    if (!d.created || file_ || d.source.memory || d.headerRead)
        return false;
    Tarnel::InputFile input(path);
    const int fd = input.release();
    if (fd < 0)
        return false;
    file_ = ::fdopen(fd, "rb");
    if (!file_) {
        ::close(fd);
        return false;
    }
    unsigned char start[2] = {};
    startsAsJpeg_ = beginsAsJpeg(start, std::fread(start, 1, 2, file_));
    if (!startsAsJpeg_ || std::fseek(file_, 0, SEEK_SET) != 0)
        return false;
    d.source.file = file_;
    return readHeader();
}

bool JpegPicture::openData(const char* data, std::size_t size)
{
    Decompressor& d = *decompressor_;
    if (!d.created || file_ || d.source.memory || d.headerRead || !data)
        return false;
    d.source.memory = reinterpret_cast<const JOCTET*>(data);
    d.source.memorySize = size;
    startsAsJpeg_ = beginsAsJpeg(d.source.memory, size);
    return startsAsJpeg_ && readHeader();
}

bool JpegPicture::readHeader()
{
    Decompressor& d = *decompressor_;
    if (setjmp(d.jump)) {
        refusal_ = d.refusal;
        return false;
    }
    d.info.src = &d.source.manager;
    d.headerRead = jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
    if (d.headerRead)
        d.source.limit = kMaxHeaderBytes + std::uint64_t(d.info.image_width) * d.info.image_height *
                                                 std::uint64_t(std::max(d.info.num_components, 1));
    return d.headerRead;
}

int JpegPicture::width() const
{
    return decompressor_->headerRead ? int(decompressor_->info.image_width) : 0;
}

int JpegPicture::height() const
{
    return decompressor_->headerRead ? int(decompressor_->info.image_height) : 0;
}

bool JpegPicture::decodable() const
{
    if (!decompressor_->headerRead)
        return false;
    const J_COLOR_SPACE space = decompressor_->info.jpeg_color_space;
    return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB || isCmyk(space);
}

Tarnel::GImage JpegPicture::decode(int reduction)
{
    Decompressor& d = *decompressor_;
    if (!decodable()) {
        refusal_ = Refusal::Broken;
        return Tarnel::GImage();
    }
    d.headerRead = false;
    const J_COLOR_SPACE space = d.info.jpeg_color_space;
    const bool grey = space == JCS_GRAYSCALE;
    const bool cmyk = isCmyk(space);
    d.info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    d.info.scale_num = 1;
    d.info.scale_denom = unsigned(std::clamp(reduction, 1, 8));
    if (setjmp(d.jump)) {
        refusal_ = d.refusal;
        return Tarnel::GImage();
    }
    jpeg_calc_output_dimensions(&d.info);
    // Made before the jump point: a failed decode leaves it to go out of
    // scope as usual.
    Tarnel::GImage image(int(d.info.output_width), int(d.info.output_height), grey ? kGreyType : kBgraType);
    if (image.empty())
        return image;
    const std::size_t rowBytes = std::size_t(image.cols) * std::size_t(image.elemSize());
    std::array<JSAMPROW, 16> rows{};
    if (setjmp(d.jump)) {
        refusal_ = d.refusal;
        jpeg_abort_decompress(&d.info);
        return Tarnel::GImage();
    }
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        const JDIMENSION first = d.info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(JDIMENSION(rows.size()), d.info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = image.data + (first + i) * rowBytes;
        const JDIMENSION read = jpeg_read_scanlines(&d.info, rows.data(), count);
        if (cmyk)
            for (JDIMENSION i = 0; i < read; ++i)
                cmykToBgra(rows[i], std::size_t(image.cols));
    }
    jpeg_finish_decompress(&d.info);
    return image;
}

QString JpegPicture::refusalReason() const
{
    switch (refusal_) {
    case Refusal::TooManyScans:
        return tr("has more than %1 scans, more than any camera writes").arg(kMaxScans);
    case Refusal::NoPictureData:
        return tr("holds no picture data for the %1 x %2 pixels it states")
            .arg(decompressor_->info.image_width)
            .arg(decompressor_->info.image_height);
    default:
        return QString();
    }
}
