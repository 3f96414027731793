/*
 * Cuts a search list at one separator in a single pass from left to right.
 */
#include "framework/loading/FolderList.h"

namespace Tarnel {

std::vector<std::string> splitFolderList(const std::string& list)
{
    // One ':' anywhere makes every ';' plain text: "a;b:c" gives "a;b" and "c".
    const char separator = list.find(':') != std::string::npos ? ':' : ';';
    std::vector<std::string> folders;
    std::string::size_type start = 0;
    for (auto at = list.find(separator); at != std::string::npos; at = list.find(separator, start)) {
        folders.push_back(list.substr(start, at - start));
        start = at + 1;
    }
    if (start < list.size())
        folders.push_back(list.substr(start));
    return folders;
}

}  // namespace Tarnel
