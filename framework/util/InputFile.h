#pragma once
// The one way files from outside (configuration and project files, image
// lists, calibration files, pictures) are opened for reading. The open does
// not block, so a named pipe cannot hold the reader (and, through the parse
// lock, every other parse) until someone writes to it; the descriptor is then
// checked to be a regular file, so a device or a folder is turned away at
// once; only then are reads blocking again.

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

namespace Tarnel {

// The guard itself, for files read and written alike: opens the path with
// `flags` (O_RDONLY, or O_WRONLY with O_APPEND and O_CREAT for a file the
// program appends to; a created file gets mode 0666 less the umask) without
// blocking, keeps the descriptor only when it names a regular file, then
// makes it blocking again. The descriptor (close on exec), or -1; `size`,
// when given, gets the file's size. Links are followed.
int openRegularFile(const std::string& path, int flags, std::uint64_t* size = nullptr);

class InputFile {
public:
    // path: a byte string in the local 8-bit encoding; links are followed.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False when the path cannot be opened or names no regular file.
    bool isOpen() const { return fd_ >= 0; }
    // The file's size when it was opened.
    std::uint64_t size() const { return size_; }
    int descriptor() const { return fd_; }
    // Hands the descriptor over; the caller closes it. -1 when not open.
    int release();

    // Reads up to `count` bytes at the current position; the number read,
    // 0 at the end of the file, -1 on an error.
    long read(char* buffer, std::size_t count);
    // The rest of the file, as far as it was there when the file was opened
    // (a file growing meanwhile is not followed). False on a read error.
    bool readAll(std::string& bytes);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// A buffered input stream over a guarded file.
class InputFileStream : public std::istream {
public:
    explicit InputFileStream(const std::string& path);
    ~InputFileStream() override;

    bool isOpen() const { return buffer_.file.isOpen(); }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(const std::string& path) : file(path), bytes_(64 * 1024) {}
        InputFile file;

    protected:
        int_type underflow() override;

    private:
        // On the heap: included files nest, each with its own stream.
        std::vector<char> bytes_;
    };

    Buffer buffer_;
};

}  // namespace Tarnel
