#pragma once
// The lines the process logs while an instance lives, for tests that look
// for what the user is told.

#include "framework/logging/LogSink.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace orvane::test {

class LogLines : public logging::LogSink {
public:
    LogLines() { logging::addLogSink(this); }
    ~LogLines() override { logging::removeLogSink(this); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    void send(int, const char*, const char*, int, const struct ::tm*, const char* message, size_t length) override
    {
        std::string line(message, length);
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(std::move(line));
    }

    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool has(const std::string& line) { return count(line) > 0; }
    int count(const std::string& line)
    {
        const std::vector<std::string> seen = lines();
        return int(std::count(seen.begin(), seen.end(), line));
    }
    // The lines that begin with `prefix`, in order.
    std::vector<std::string> startingWith(const std::string& prefix)
    {
        return linesWhere([&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    // The lines that hold `text` anywhere, in order.
    std::vector<std::string> containing(const std::string& text)
    {
        return linesWhere([&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

private:
    template <typename Test>
    std::vector<std::string> linesWhere(Test test)
    {
        std::vector<std::string> found;
        for (const std::string& line : lines())
            if (test(line))
                found.push_back(line);
        return found;
    }

    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace orvane::test
