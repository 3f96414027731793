/*
 * Puts a callback in front of FFmpeg's default log writer, with one throttle shared by the whole
 * process. A message that starts a line asks the throttle; the rest of a line let through follows
 * it unasked.
 */
#include "project/decoder/FfmpegLog.h"

#include "project/decoder/LineThrottle.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace orvane::decoder {

namespace {

struct ThrottledLines {
    std::mutex lock;
    LineThrottle throttle;
    // The last message let through ended inside a line: its rest follows.
    bool midLine = false;
};

ThrottledLines& throttledLines()
{
    static ThrottledLines lines;
    return lines;
}

void throttledLog(void* object, int level, const char* format, va_list arguments)
{
    // Tested before the throttle, so that a message too detailed to be printed does not use up the
    // interval's line.
    if (level > av_log_get_level())
        return;
    // Stays 1 for the rest of a line already let through, which is printed without a count.
    std::uint64_t lines = 1;
    {
        ThrottledLines& state = throttledLines();
        std::lock_guard<std::mutex> lock(state.lock);
        if (!state.midLine)
            lines = state.throttle.occurred();
        if (lines > 0) {
            const std::size_t length = std::strlen(format);
            state.midLine = length > 0 && format[length - 1] != '\n';
        }
    }
    if (lines == 0)
        return;
    // The count includes the present message: 5 means that 4 were left out.
    if (lines > 1)
        std::fprintf(stderr, "(%llu more FFmpeg messages left out)\n", static_cast<unsigned long long>(lines - 1));
    av_log_default_callback(object, level, format, arguments);
}

}  // namespace

void throttleFfmpegLog()
{
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(throttledLog); });
}

}  // namespace orvane::decoder
