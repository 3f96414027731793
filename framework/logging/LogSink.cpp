#include "framework/logging/LogSink.h"

#include <mutex>
#include <shared_mutex>
#include <unistd.h>

namespace logging {

namespace {

struct SinkSet {
    std::shared_mutex lock;
    std::set<LogSink*> sinks;
};

// Never destroyed: engine threads and static destructors may still log
// while the process exits.
SinkSet& sinkSet()
{
    static SinkSet* const set = new SinkSet;
    return *set;
}

// Set while this thread delivers a message: a sink that logs or changes the
// set from inside a delivery would otherwise recurse or deadlock.
thread_local bool delivering = false;

bool refusedInsideSink()
{
    if (!delivering)
        return false;
    static const char line[] = "logging: a log sink may not add or remove sinks\n";
    ssize_t ignored = ::write(STDERR_FILENO, line, sizeof line - 1);
    (void)ignored;
    return true;
}

// The local time of the current second; converted once per second and
// thread, as the conversion costs more than the rest of a delivery.
const struct ::tm& localNow()
{
    thread_local std::time_t second = -1;
    thread_local struct ::tm local {};
    const std::time_t now = std::time(nullptr);
    if (now != second) {
        ::localtime_r(&now, &local);
        second = now;
    }
    return local;
}

}  // namespace

LogSink::~LogSink() = default;

void LogSink::waitUntilSent() {}

bool addLogSink(LogSink* sink)
{
    if (!sink || refusedInsideSink())
        return false;
    SinkSet& set = sinkSet();
    std::unique_lock<std::shared_mutex> guard(set.lock);
    return set.sinks.insert(sink).second;
}

bool removeLogSink(LogSink* sink)
{
    if (refusedInsideSink())
        return false;
    SinkSet& set = sinkSet();
    std::unique_lock<std::shared_mutex> guard(set.lock);
    return set.sinks.erase(sink) > 0;
}

const std::set<LogSink*> logSinks()
{
    SinkSet& set = sinkSet();
    std::shared_lock<std::shared_mutex> guard(set.lock);
    return set.sinks;
}

namespace detail {

void deliver(int severity, const char* fullFileName, const char* baseFileName, int line, const char* message,
             size_t messageLength)
{
    if (delivering)
        return;
    SinkSet& set = sinkSet();
    std::shared_lock<std::shared_mutex> guard(set.lock);
    if (set.sinks.empty())
        return;
    const struct ::tm& local = localNow();
    delivering = true;
    for (LogSink* sink : set.sinks)
        sink->send(severity, fullFileName, baseFileName, line, &local, message, messageLength);
    for (LogSink* sink : set.sinks)
        sink->waitUntilSent();
    delivering = false;
}

}  // namespace detail

}  // namespace logging
