/*
 * Scans the stream once for delimiter start codes, then cuts it at the offsets found, so each unit
 * runs up to the next delimiter and the last one to the end of the stream.
 */
#include "tools/framesender/AccessUnits.h"

namespace orvane::framestream {

namespace {
constexpr unsigned char kDelimiterNalType = 9;
}

std::vector<std::size_t> accessUnitOffsets(const std::string& stream)
{
    std::vector<std::size_t> offsets;
    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.data());
    for (std::size_t i = 0; i + 3 < stream.size(); ++i) {
        if (bytes[i] != 0 || bytes[i + 1] != 0 || bytes[i + 2] != 1 ||
            (bytes[i + 3] & 0x1F) != kDelimiterNalType)
            continue;
        // In 00 00 00 01 09 the match is at i = 1 but offset 0 is stored, so the extra zero opens
        // this unit instead of trailing the one before.
        offsets.push_back(i > 0 && bytes[i - 1] == 0 ? i - 1 : i);
        i += 3;
    }
    return offsets;
}

std::vector<std::string> splitAccessUnits(const std::string& stream)
{
    std::vector<std::size_t> offsets = accessUnitOffsets(stream);
    std::vector<std::string> units;
    if (offsets.empty())
        return units;
    offsets.front() = 0;
    offsets.push_back(stream.size());
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i)
        units.push_back(stream.substr(offsets[i], offsets[i + 1] - offsets[i]));
    return units;
}

}  // namespace orvane::framestream
