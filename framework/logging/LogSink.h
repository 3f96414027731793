#pragma once

#include <cstddef>
#include <ctime>
#include <set>

namespace logging {

// A receiver of every log message of the process: the log terminal is one,
// and the same object is handed to the mapping engine, which logs through it
// from its own threads. Sinks are not owned by the logger.
//
// send is called on the thread that logged, so it must be safe to call from
// several threads at once. The pointers it gets are valid only during the
// call. A sink must not add or remove sinks from inside send or
// waitUntilSent: the sink set stays locked while a message is delivered
// (such calls are refused), and a message logged from inside them goes to
// standard error only.
class LogSink {
public:
    virtual ~LogSink();
    // message holds the text with its final line feed; length counts it.
    virtual void send(int severity, const char* fullFileName, const char* baseFileName, int line,
                      const struct ::tm* localTime, const char* message, size_t messageLength) = 0;
    // Called on every sink once all of them have had send for a message.
    virtual void waitUntilSent();
};

// The one way to register a sink. Waits for messages being delivered on
// other threads. False for a null sink, a sink already registered, or a
// call from inside a sink.
bool addLogSink(LogSink* sink);

// The one way to unregister a sink. Returns only when no thread is still
// delivering a message to it, so the sink may be destroyed right after.
// False when it was not registered or the call comes from inside a sink.
bool removeLogSink(LogSink* sink);

// A copy of the registered sinks in delivery order, which is the order of
// the pointer values, not of registration.
const std::set<LogSink*> logSinks();

namespace detail {
// Hands one finished message to every sink: all sends, then all
// waitUntilSents, under the shared lock of the set.
void deliver(int severity, const char* fullFileName, const char* baseFileName, int line, const char* message,
             size_t messageLength);
}  // namespace detail

}  // namespace logging
