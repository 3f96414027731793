#pragma once

#include <memory>
#include <sstream>
#include <string>

namespace logging {

// One log message: write its text into stream while it exists; when it ends
// the text, with a line feed appended, goes to standard error after
// "<base name>:<line> " and to every registered sink. Severity -3 aborts the
// process after that. The application logs everything as
// LogMessage("Orvane", 3, "native", 0).
class LogMessage {
public:
    LogMessage(const std::string& fileName, int line, const std::string& tag, int severity);
    ~LogMessage();

    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    const std::string& fileName() const { return fileName_; }
    // The part after the last '/'; empty for a name that ends with one.
    const std::string& baseName() const { return baseName_; }
    int line() const { return line_; }
    const std::string& tag() const { return tag_; }
    int severity() const { return severity_; }

private:
    std::string fileName_;
    std::string baseName_;
    int line_;
    std::string tag_;
    // Streams are reused per thread: building one costs more than the rest
    // of a message.
    std::unique_ptr<std::stringstream> buffer_;

public:
    // Empty and in its default format (classic locale) when the message starts.
    std::stringstream& stream;

private:
    int severity_;
};

}  // namespace logging
