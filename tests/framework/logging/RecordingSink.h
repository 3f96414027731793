/*
 * Turns sink calls into SinkEvent records that tests compare after logging. A RecordingSink copies
 * the arguments of each call into an event, and the Journal appends it under a mutex, so calls
 * from several sinks or threads end up in one sequence.
 */
#pragma once
// A log sink for the tests: records what it is given, in order, into a
// journal that several sinks may share.

#include "framework/logging/LogSink.h"

#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace orvane::test {

// Only a send fills all the fields; a wait or a plain mark sets `what` and leaves the defaults.
struct SinkEvent {
    std::string what;  // "send <name>" or "wait <name>"
    int severity = 0;
    std::string fullFileName;
    std::string baseFileName;
    int line = 0;
    struct ::tm localTime {};
    std::string message;
    size_t length = 0;
};

class Journal {
public:
    void add(SinkEvent event)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        events_.push_back(std::move(event));
    }
    void mark(const std::string& what)
    {
        SinkEvent event;
        event.what = what;
        add(std::move(event));
    }
    // Returns a copy made under the lock, so the caller can walk it while other threads add
    // events.
    std::vector<SinkEvent> events() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return events_;
    }
    std::vector<std::string> order() const
    {
        std::vector<std::string> whats;
        // events() takes the lock itself; holding the mutex here as well would deadlock.
        for (const SinkEvent& event : events())
            whats.push_back(event.what);
        return whats;
    }

private:
    mutable std::mutex mutex_;
    std::vector<SinkEvent> events_;
};

class RecordingSink : public logging::LogSink {
public:
    RecordingSink() = default;
    RecordingSink(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    // For sinks made by the default constructor, as in an array. Call it before registering the
    // sink, because delivery uses the journal pointer unchecked.
    void attach(std::string name, Journal* journal)
    {
        name_ = std::move(name);
        journal_ = journal;
    }

    void send(int severity, const char* fullFileName, const char* baseFileName, int line,
              const struct ::tm* localTime, const char* message, size_t length) override
    {
        SinkEvent event;
        event.what = "send " + name_;
        event.severity = severity;
        event.fullFileName = fullFileName;
        event.baseFileName = baseFileName;
        event.line = line;
        event.localTime = *localTime;
        event.message.assign(message, length);
        event.length = length;
        journal_->add(std::move(event));
    }
    void waitUntilSent() override { journal_->mark("wait " + name_); }

private:
    std::string name_;
    // Not owned: the journal must outlive the last delivery to this sink.
    Journal* journal_ = nullptr;
};

}  // namespace orvane::test
