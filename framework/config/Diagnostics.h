#pragma once
// The framework reports configuration problems as plain lines on standard
// error, flushed at once so they interleave correctly with other output.

#include <string>

namespace Tarnel {

void WriteError(const std::string& message);

}  // namespace Tarnel
