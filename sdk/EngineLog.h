#pragma once
// The engine logs through the sink the window hands it ("AddLogSink"),
// from whichever thread it works on; without one, to standard error.

#include "framework/logging/LogSink.h"

#include <atomic>
#include <string>

namespace orvanesdk {

class EngineLog {
public:
    void setSink(logging::LogSink* sink) { sink_.store(sink); }
    void write(const std::string& message);

private:
    std::atomic<logging::LogSink*> sink_{nullptr};
};

}  // namespace orvanesdk
