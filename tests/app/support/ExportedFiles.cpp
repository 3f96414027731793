/*
 * Reads exported files back for the tests, splitting PLY text at its "end_header" line and asking
 * ImageMagick's identify for picture sizes.
 */
#include "tests/app/support/ExportedFiles.h"

#include "tests/support/TestEnv.h"

#include <sstream>

namespace orvane::test {

std::vector<std::string> plyHeader(const std::string& file, std::size_t& vertexLines)
{
    std::istringstream in(readFile(file));
    std::vector<std::string> header;
    std::string line;
    while (std::getline(in, line) && line != "end_header")
        header.push_back(line);
    // Without an "end_header" line the loop above has used up the file, so this stays 0.
    vertexLines = 0;
    while (std::getline(in, line))
        vertexLines += !line.empty();
    return header;
}

std::string identifiedSize(const std::string& file)
{
    const CommandResult result = runCommand("identify -format '%w %h' '" + file + "[0]' 2>/dev/null");
    return result.exitCode == 0 ? result.output : std::string();
}

}  // namespace orvane::test
