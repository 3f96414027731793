/*
 * Cuts a path at a separator that both functions find the same way and that belongs to neither
 * part.
 */
#include "framework/util/Paths.h"

namespace Tarnel {

namespace {
std::string::size_type lastSeparator(const std::string& path)
{
    // A slash wins over a later backslash: "a/b\c" has the file name "b\c".
    const auto slash = path.rfind('/');
    return slash != std::string::npos ? slash : path.rfind('\\');
}
}  // namespace

std::string getFolderPath(const std::string& path)
{
    const auto at = lastSeparator(path);
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string getFileName(const std::string& path)
{
    const auto at = lastSeparator(path);
    return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace Tarnel
