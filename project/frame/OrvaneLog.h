#pragma once
// The application's log line: every message of the program carries the same
// origin, so standard error reads "Orvane:3 <text>" and sinks see one source.

#include "framework/logging/LogMessage.h"

// Write the text into .stream; the line is flushed at the end of the
// full expression.
inline logging::LogMessage orvaneLog()
{
    return logging::LogMessage("Orvane", 3, "native", 0);
}
