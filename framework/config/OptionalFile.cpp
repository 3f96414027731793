/*
 * Asks stat for the path and counts only a missing entry or a non-folder parent as absence.
 */
#include "framework/config/OptionalFile.h"

#include <cerrno>

#include <sys/stat.h>

namespace Tarnel {

bool isAbsentFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

}  // namespace Tarnel
