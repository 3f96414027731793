/*
 * Sends one line to the current sink and waits until it is out, or falls back to standard error.
 */
#include "sdk/EngineLog.h"

#include <ctime>
#include <iostream>

namespace orvanesdk {

void EngineLog::write(const std::string& message)
{
    const std::string line = message + '\n';
    // Loaded once, so the test and both calls see one sink.
    logging::LogSink* sink = sink_.load();
    if (!sink) {
        std::cerr << "OrvaneSDK: " << line << std::flush;
        return;
    }
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    sink->send(0, "OrvaneSDK", "OrvaneSDK", 0, &local, line.c_str(), line.size());
    sink->waitUntilSent();
}

}  // namespace orvanesdk
