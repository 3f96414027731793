#include "framework/logging/LogMessage.h"

#include "framework/logging/LogSink.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <locale>
#include <unistd.h>
#include <vector>

namespace logging {

namespace {

std::string baseNameOf(const std::string& fileName)
{
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

void writeToStandardError(const std::string& bytes)
{
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        next += written;
        left -= size_t(written);
    }
}

// A few streams per thread, kept for the next messages. The flag is plain
// data, so it can still be read after the pool is gone at thread exit.
thread_local bool poolGone = false;

struct StreamPool {
    std::vector<std::unique_ptr<std::stringstream>> streams;
    ~StreamPool() { poolGone = true; }
};

thread_local StreamPool pool;

std::unique_ptr<std::stringstream> takeStream()
{
    if (!poolGone && !pool.streams.empty()) {
        std::unique_ptr<std::stringstream> stream = std::move(pool.streams.back());
        pool.streams.pop_back();
        return stream;
    }
    auto stream = std::make_unique<std::stringstream>();
    // Numbers in log lines must read the same whatever the user's locale.
    stream->imbue(std::locale::classic());
    return stream;
}

// Takes the stream back in the state of a new one: a caller's std::hex or
// precision must not leak into the next message.
void returnStream(std::unique_ptr<std::stringstream> stream)
{
    constexpr size_t kKept = 4;
    if (poolGone || pool.streams.size() >= kKept)
        return;
    stream->str(std::string());
    stream->clear();
    stream->exceptions(std::ios_base::goodbit);
    stream->flags(std::ios_base::skipws | std::ios_base::dec);
    stream->precision(6);
    stream->width(0);
    stream->fill(' ');
    if (stream->getloc() != std::locale::classic())
        stream->imbue(std::locale::classic());
    pool.streams.push_back(std::move(stream));
}

}  // namespace

LogMessage::LogMessage(const std::string& fileName, int line, const std::string& tag, int severity)
    : fileName_(fileName),
      baseName_(baseNameOf(fileName)),
      line_(line),
      tag_(tag),
      buffer_(takeStream()),
      stream(*buffer_),
      severity_(severity)
{
}

LogMessage::~LogMessage()
{
    const std::string text = stream.str();
    returnStream(std::move(buffer_));

    // One write per message, so lines of different threads do not mix; the
    // sinks get the same bytes after the prefix.
    char number[16];
    const auto converted = std::to_chars(number, number + sizeof number, line_);
    std::string line;
    line.reserve(baseName_.size() + 13 + text.size() + 1);
    line += baseName_;
    line += ':';
    line.append(number, converted.ptr);
    line += ' ';
    const size_t prefix = line.size();
    line += text;
    line += '\n';
    writeToStandardError(line);

    detail::deliver(severity_, fileName_.c_str(), baseName_.c_str(), line_, line.c_str() + prefix,
                    line.size() - prefix);

    if (severity_ == -3)
        std::abort();
}

}  // namespace logging
