#pragma once
// Pictures from outside are known by the signature their content starts
// with, never by a file name or a server's word. Header only, so that the
// map engine, which links no framework library, shares the rule too.

#include <cstddef>
#include <string_view>

namespace Tarnel {

// The format whose signature the first bytes of a picture carry, by Qt's
// name for it: "jpeg", "png" or "tiff"; null for any other content. Eight
// bytes are enough.
inline const char* pictureSignature(std::string_view head)
{
    using namespace std::string_view_literals;
    if (head.substr(0, 3) == "\xff\xd8\xff"sv)
        return "jpeg";
    if (head.substr(0, 8) == "\x89PNG\r\n\x1a\n"sv)
        return "png";
    if (head.substr(0, 4) == "II*\0"sv || head.substr(0, 4) == "MM\0*"sv)
        return "tiff";
    return nullptr;
}

}  // namespace Tarnel
