/*
 * Opens regular files and reads them through a raw descriptor, either in one piece or as a
 * standard stream. openRegularFile supplies the descriptor, which InputFile owns and closes unless
 * release has handed it over. InputFileStream reads through the same class, refilling its buffer
 * whenever the stream has used it up.
 */
#include "framework/util/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarnel {

int openRegularFile(const std::string& path, int flags, std::uint64_t* size)
{
    // A named pipe without a writer (or, opened for writing, without a
    // reader) would block here; without blocking it opens, or fails at once.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return -1;
    struct stat status {};
    const int now = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || now < 0 ||
        ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    if (size)
        *size = static_cast<std::uint64_t>(status.st_size);
    return fd;
}

InputFile::InputFile(const std::string& path)
{
    fd_ = openRegularFile(path, O_RDONLY, &size_);
}

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int InputFile::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

long InputFile::read(char* buffer, std::size_t count)
{
    if (fd_ < 0)
        return -1;
    for (;;) {
        // A signal can interrupt a read before any byte arrives; that is no error, so the read is
        // repeated.
        const ssize_t got = ::read(fd_, buffer, count);
        if (got >= 0 || errno != EINTR)
            return static_cast<long>(got);
    }
}

bool InputFile::readAll(std::string& bytes)
{
    bytes.assign(static_cast<std::size_t>(size_), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long got = read(&bytes[done], bytes.size() - done);
        if (got < 0)
            return false;
        // The file became shorter after it was opened; the resize below drops the zero bytes that
        // were never filled.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return true;
}

InputFileStream::InputFileStream(const std::string& path) : std::istream(nullptr), buffer_(path)
{
    // The base class is built before buffer_, so it starts with a null buffer and gets the real
    // one here. rdbuf also clears the stream state, so failbit has to be set after it.
    rdbuf(&buffer_);
    if (!buffer_.file.isOpen())
        setstate(std::ios::failbit);
}

InputFileStream::~InputFileStream() = default;

InputFileStream::Buffer::int_type InputFileStream::Buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const long got = file.read(bytes_.data(), bytes_.size());
    // A read error ends the stream just as the end of the file does.
    if (got <= 0)
        return traits_type::eof();
    setg(bytes_.data(), bytes_.data(), bytes_.data() + got);
    return traits_type::to_int_type(*gptr());
}

}  // namespace Tarnel
