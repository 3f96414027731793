// 100,000 log messages with one sink that does nothing, against writing the
// same lines with one write(2) each. Standard error goes to /dev/null, so
// both measure the path to the kernel and not a terminal.

#include "bench/support/BenchGoal.h"
#include "bench/support/BenchTimer.h"

#include "framework/logging/LogMessage.h"
#include "framework/logging/LogSink.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kMessages = 100000;
constexpr int kRounds = 5;

class NoOpSink : public logging::LogSink {
public:
    void send(int, const char*, const char*, int, const struct ::tm*, const char*, size_t) override {}
};

}  // namespace

int main()
{
    // Must come before both timings, so that both loops write to the same null device; the report
    // goes to standard output, which is left alone.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, STDERR_FILENO) < 0) {
        std::perror("/dev/null");
        return 2;
    }
    ::close(null);

    NoOpSink sink;
    // The sink is registered by address, so it has to stay alive until the removeLogSink call
    // below.
    logging::addLogSink(&sink);

    // Each message is a temporary that dies at the end of its statement, so its construction,
    // formatting and destruction are all timed.
    const double logged = bestSeconds(kRounds, [] {
        for (int i = 0; i < kMessages; ++i)
            logging::LogMessage("Orvane", 3, "native", 0).stream << "frame " << i << " processed";
    });
    const double written = bestSeconds(kRounds, [] {
        // The longest line, for i = 99999, takes 15 + 5 + 11 = 31 bytes, so 64 are enough.
        char line[64];
        for (int i = 0; i < kMessages; ++i) {
            char* end = line;
            // The counts 15 and 11 are the literals' lengths without the closing null; change them
            // together with the text.
            end = std::copy_n("Orvane:3 frame ", 15, end);
            end = std::to_chars(end, line + sizeof line, i).ptr;
            end = std::copy_n(" processed\n", 11, end);
            if (::write(STDERR_FILENO, line, size_t(end - line)) < 0)
                return;
        }
    });
    logging::removeLogSink(&sink);

    // Above 1, logging costs more than the bare write: 0.06 s against 0.03 s gives 2.
    const double ratio = logged / written;
    std::printf("%d log messages, one no-op sink, best of %d\n", kMessages, kRounds);
    // A total of 0.05 s prints as 50.000 ms and 500 ns each.
    std::printf("  LogMessage:      %8.3f ms (%.0f ns each)\n", logged * 1e3, logged / kMessages * 1e9);
    std::printf("  write(2) a line: %8.3f ms (%.0f ns each)\n", written * 1e3, written / kMessages * 1e9);
    BenchGoals goals;
    goals.check("LogMessage / write(2)", ratio, 3);
    return goals.exitCode();
}
