#pragma once
// Splitting of paths into folder and file parts. Paths are byte strings; the
// last '/' separates them, else the last backslash (paths written on Windows).

#include <string>

namespace Tarnel {

// The text before the separator; empty when the path has none.
std::string getFolderPath(const std::string& path);

// The text after the separator; the whole path when it has none.
std::string getFileName(const std::string& path);

}  // namespace Tarnel
