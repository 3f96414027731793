#pragma once
// Splitting of library search lists ("LD_LIBRARY_PATH" and friends).

#include <string>
#include <vector>

namespace Tarnel {

// The folders of a list, in list order. The separator is ':' when the list
// holds one, else ';'. A piece followed by a separator counts even when it is
// empty (so "a::b" names the empty folder); the last piece only when it is not.
std::vector<std::string> splitFolderList(const std::string& list);

}  // namespace Tarnel
