/*
 * Builds a report line from two padded columns, 81 characters when both texts fit: 39 + 2 + 39 +
 * line feed.
 */
#include "framework/config/ReportLine.h"

namespace Tarnel {

namespace {

void appendPadded(std::string& line, const std::string& text)
{
    line += text;
    // Sizes are unsigned, so without this test a longer text would wrap the subtraction.
    if (text.size() < 39)
        line.append(39 - text.size(), ' ');
}

}  // namespace

std::string ReportLine(const std::string& name, const std::string& value)
{
    std::string line;
    line.reserve(81);
    appendPadded(line, name);
    line += "  ";
    appendPadded(line, value);
    line += '\n';
    return line;
}

}  // namespace Tarnel
