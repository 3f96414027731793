#include "framework/config/ProgramPath.h"

#include "framework/config/Config.h"
#include "framework/util/Paths.h"

#include <climits>
#include <unistd.h>

namespace Tarnel {

std::string programPath()
{
    char** argv = static_cast<char**>(Config::Instance().GetPointer("argv", nullptr));
    if (!argv || !argv[0])
        return std::string();
    const std::string started = argv[0];
    if (!getFolderPath(started).empty())
        return started;
    // Started by a bare name: the shell found it along PATH, and the working
    // folder is no clue to where.
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string programFolder()
{
    return getFolderPath(programPath());
}

}  // namespace Tarnel
