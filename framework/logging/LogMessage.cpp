#include "framework/logging/LogMessage.h"

#include "framework/logging/LogSink.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <locale>
#include <unistd.h>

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

}  // namespace

LogMessage::LogMessage(const std::string& fileName, int line, const std::string& tag, int severity)
    : fileName_(fileName), baseName_(baseNameOf(fileName)), line_(line), tag_(tag), severity_(severity)
{
    // Numbers in log lines must read the same whatever the user's locale.
    stream.imbue(std::locale::classic());
}

LogMessage::~LogMessage()
{
    std::string text = stream.str();
    text += '\n';

    // One write per message, so lines of different threads do not mix.
    char number[16];
    const auto converted = std::to_chars(number, number + sizeof number, line_);
    std::string line;
    line.reserve(baseName_.size() + 13 + text.size());
    line += baseName_;
    line += ':';
    line.append(number, converted.ptr);
    line += ' ';
    line += text;
    writeToStandardError(line);

    detail::deliver(severity_, fileName_.c_str(), baseName_.c_str(), line_, text.c_str(), text.size());

    if (severity_ == -3)
        std::abort();
}

}  // namespace logging
