/*
 * Serves byte ranges of a file from one reused buffer, so each call overwrites the previous
 * result; the size is taken once at opening and capped, and the walk treats that cap as the end of
 * the data.
 */
#include "project/exif/JpegSource.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

JpegSource::~JpegSource() = default;

FileJpegSource::FileJpegSource(const std::string& path)
    : file_(path), size_(std::min<uint64_t>(file_.size(), maxBytes))
{
}

const unsigned char* FileJpegSource::bytes(uint64_t offset, size_t length)
{
    buffer_.resize(length);
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(file_.descriptor(), buffer_.data() + done, length - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // The file shrank or failed under us: the bytes cannot be had.
        if (got <= 0)
            return nullptr;
        // pread may deliver fewer bytes than asked, so the loop goes on from here.
        done += size_t(got);
    }
    return buffer_.data();
}
