#include "project/frame/JpegPicture.h"

#include "framework/util/InputFile.h"

#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <csetjmp>
#include <unistd.h>

namespace {

constexpr int kGreyType = 0;
constexpr int kBgraType = 24;

// libjpeg reports a fatal error by calling error_exit, which must not
// return; it jumps back to the call into the library instead.
struct ErrorJump {
    jpeg_error_mgr manager;  // first, so the library's pointer is ours
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// Warnings (a cut-off file, a damaged entropy segment) leave a usable
// picture, as the toolkit's reader keeps it; they are not printed.
void ignoreMessage(j_common_ptr) {}

// The library skips any bytes between markers while it looks for the next
// one, so a start marker followed by gigabytes of zeros would keep it
// reading for minutes. The header has to come within the bytes an EXIF
// reader looks at, and the whole picture within that and its raw size.
constexpr std::uint64_t kMaxHeaderBytes = std::uint64_t(64) << 20;

struct BoundedSource {
    jpeg_source_mgr manager;  // first, so the library's pointer is ours
    std::FILE* file = nullptr;
    std::uint64_t fed = 0;
    std::uint64_t limit = kMaxHeaderBytes;
    std::array<JOCTET, 64 * 1024> buffer;
};

BoundedSource& sourceOf(j_decompress_ptr info)
{
    return *reinterpret_cast<BoundedSource*>(info->src);
}

void startSource(j_decompress_ptr) {}

// Past the bound, or at the file's end, the library is given an end marker,
// as its own file source does at the end: what came before still decodes.
boolean fillSource(j_decompress_ptr info)
{
    static const JOCTET endOfImage[] = {0xFF, JPEG_EOI};
    BoundedSource& source = sourceOf(info);
    std::size_t got = 0;
    if (source.fed < source.limit) {
        const std::size_t wanted =
            std::size_t(std::min<std::uint64_t>(source.buffer.size(), source.limit - source.fed));
        got = std::fread(source.buffer.data(), 1, wanted, source.file);
    }
    source.fed += got;
    if (got == 0) {
        source.manager.next_input_byte = endOfImage;
        source.manager.bytes_in_buffer = sizeof endOfImage;
    } else {
        source.manager.next_input_byte = source.buffer.data();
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

}  // namespace

struct JpegPicture::Decompressor {
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    BoundedSource source{};
    bool created = false;
    bool headerRead = false;
};

JpegPicture::JpegPicture() : decompressor_(std::make_unique<Decompressor>())
{
    Decompressor& d = *decompressor_;
    d.info.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = jumpOnError;
    d.errors.manager.output_message = ignoreMessage;
    if (setjmp(d.errors.jump))
        return;
    jpeg_create_decompress(&d.info);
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
    if (!d.created || file_ || d.headerRead)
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
    startsAsJpeg_ = std::fread(start, 1, 2, file_) == 2 && start[0] == 0xFF && start[1] == 0xD8;
    if (!startsAsJpeg_ || std::fseek(file_, 0, SEEK_SET) != 0)
        return false;
    if (setjmp(d.errors.jump))
        return false;
    d.source.file = file_;
    d.source.manager.init_source = startSource;
    d.source.manager.fill_input_buffer = fillSource;
    d.source.manager.skip_input_data = skipSource;
    d.source.manager.resync_to_restart = jpeg_resync_to_restart;
    d.source.manager.term_source = endSource;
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
    return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB;
}

Tarnel::GImage JpegPicture::decode()
{
    if (!decodable())
        return Tarnel::GImage();
    Decompressor& d = *decompressor_;
    d.headerRead = false;
    const bool grey = d.info.jpeg_color_space == JCS_GRAYSCALE;
    d.info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    // Made before the jump point: a failed decode leaves it to go out of
    // scope as usual.
    Tarnel::GImage image(int(d.info.image_width), int(d.info.image_height), grey ? kGreyType : kBgraType);
    if (image.empty())
        return image;
    const std::size_t rowBytes = std::size_t(image.cols) * std::size_t(image.elemSize());
    std::array<JSAMPROW, 16> rows{};
    if (setjmp(d.errors.jump)) {
        jpeg_abort_decompress(&d.info);
        return Tarnel::GImage();
    }
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        const JDIMENSION first = d.info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(JDIMENSION(rows.size()), d.info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = image.data + (first + i) * rowBytes;
        jpeg_read_scanlines(&d.info, rows.data(), count);
    }
    jpeg_finish_decompress(&d.info);
    return image;
}
