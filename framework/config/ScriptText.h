#pragma once
// Pure text helpers of the configuration language.

#include <string>
#include <vector>

namespace Tarnel {

// The line up to its first "//" outside double quotes; quotes have no escape.
std::string StripComment(const std::string& line);

// Words separated by blanks (a tab is an ordinary character). A word in
// double quotes may hold blanks and the escapes \r, \t, \n; any other
// backslash takes the next character as it is.
std::vector<std::string> SplitArguments(const std::string& text);

}  // namespace Tarnel
