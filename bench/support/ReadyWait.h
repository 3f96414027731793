#pragma once
// How long the calling thread stood ready to run while the kernel ran
// others: a benchmark of a thread's stalls leaves that out, since a loaded
// machine is not the program's stall.

#include <QtGlobal>

#include <cstdio>

namespace bench {

// Nanoseconds the calling thread has spent ready to run but waiting for a
// processor; 0 where the kernel does not tell.
inline qint64 readyWaitNs()
{
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    unsigned long long running = 0, waiting = 0;
    const bool read = file && std::fscanf(file, "%llu %llu", &running, &waiting) == 2;
    if (file)
        std::fclose(file);
    return read ? qint64(waiting) : 0;
}

}  // namespace bench
