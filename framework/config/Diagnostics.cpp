/*
 * Writes each message to stderr by length, without adding a line break.
 */
#include "framework/config/Diagnostics.h"

#include <cstdio>

namespace Tarnel {

void WriteError(const std::string& message)
{
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
}

}  // namespace Tarnel
