/*
 * Derives sidecar names by swapping the image's suffix, and judges a world file by its size on
 * disk without opening it.
 */
#include "framework/util/SidecarFiles.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace Tarnel {

bool sidecarsOf(const std::string& image, Sidecars& out)
{
    const std::size_t dot = image.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/image" is refused, while "a.b/x.TIF"
    // gives "a.b/x.tfw" and "a.b/x.prj".
    if (dot == std::string::npos || image.find('/', dot) != std::string::npos)
        return false;
    std::string suffix = image.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    if (suffix != "tif" && suffix != "tiff")
        return false;
    const std::string base = image.substr(0, dot);
    out = {base + ".tfw", base + ".prj"};
    return true;
}

bool tooLargeForWorldFile(const std::string& worldFile)
{
    struct stat status;
    return ::lstat(worldFile.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           std::uint64_t(status.st_size) > kWorldFileMaxBytes;
}

}  // namespace Tarnel
