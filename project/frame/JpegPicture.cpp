#include "project/frame/JpegPicture.h"

#include "framework/util/InputFile.h"

#include <jpeglib.h>

#include <algorithm>
#include <array>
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

}  // namespace

struct JpegPicture::Decompressor {
    jpeg_decompress_struct info{};
    ErrorJump errors{};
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
    if (setjmp(d.errors.jump))
        return false;
    jpeg_stdio_src(&d.info, file_);
    d.headerRead = jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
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
