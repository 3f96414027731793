#include "project/exif/JpegSource.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

JpegSource::~JpegSource() = default;

FileJpegSource::FileJpegSource(const std::string& path)
{
    // Without O_NONBLOCK a named pipe would block here until a writer comes,
    // before the check below could turn it away; regular files read the same.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat status {};
    // A folder or a device opens but holds no picture to walk.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = std::min<uint64_t>(uint64_t(status.st_size), maxBytes);
}

FileJpegSource::~FileJpegSource()
{
    if (fd_ >= 0)
        ::close(fd_);
}

const unsigned char* FileJpegSource::bytes(uint64_t offset, size_t length)
{
    buffer_.resize(length);
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd_, buffer_.data() + done, length - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // The file shrank or failed under us: the bytes cannot be had.
        if (got <= 0)
            return nullptr;
        done += size_t(got);
    }
    return buffer_.data();
}
