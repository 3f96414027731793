#pragma once
// Configuration files the program may do without.

#include <string>

namespace Tarnel {

// True when nothing of that name exists (a link to nothing counts as
// nothing). A file that exists but cannot be read is not absent: the parse
// that tries it says why it failed.
bool isAbsentFile(const std::string& path);

}  // namespace Tarnel
