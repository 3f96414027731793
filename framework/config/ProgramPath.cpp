#include "framework/config/ProgramPath.h"

#include "framework/util/Paths.h"

#include <climits>
#include <unistd.h>

namespace Tarnel {

std::string programPath()
{
    // Not the first argument: it names the link the program was started
    // through, or a folder relative to wherever the start happened.
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof path))
        return std::string();
    return std::string(path, static_cast<size_t>(length));
}

std::string programFolder()
{
    return getFolderPath(programPath());
}

const char* libraryFolderFromProgram()
{
    return ORVANE_LIBDIR_FROM_BINDIR;
}

const char* shareFolderFromProgram()
{
    return ORVANE_DATADIR_FROM_BINDIR;
}

}  // namespace Tarnel
