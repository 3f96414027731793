// Feeds arbitrary bytes to the reader of XML project files: a project file
// someone sends must never crash the program, run anything, or keep it
// parsing for long.

#include "framework/config/Config.h"
#include "project/files/ProjectDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes a path; an anonymous in-memory file gives it one
    // without touching the disk.
    static const int fd = ::memfd_create("project.orv", 0);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    Tarnel::Config store;
    ProjectDocument().readXml(store, "/proc/self/fd/" + std::to_string(fd));
    return 0;
}
