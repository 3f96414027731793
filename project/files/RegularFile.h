#pragma once
// Pictures, image lists and project files are read only from regular files:
// opening a named pipe or a terminal blocks until someone writes to it, and
// a listed path or a chosen file may well name one.

#include <string>

// path: local 8-bit encoding; symbolic links are followed.
bool isRegularFile(const std::string& path);
