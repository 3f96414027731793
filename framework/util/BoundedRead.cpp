/*
 * Loads a whole file into memory once its size has passed the caller's limit, then checks line
 * length and line count on the bytes that arrived. Opening and reading go through InputFile, and
 * the first check that fails ends up as the one sentence the caller gets. splitLines stands apart
 * from this and works on text already in memory.
 */
#include "framework/util/BoundedRead.h"

#include "framework/util/InputFile.h"

#include <algorithm>
#include <cstring>

namespace Tarnel {

namespace {

std::string notRead(const ReadLimit& limit, const std::string& path, const std::string& reason)
{
    return std::string("Not read: ") + limit.kind + " " + path + " " + reason + ".";
}

// The reason a text breaks the limit's line bounds; empty when it keeps them.
std::string lineBreach(const std::string& text, const ReadLimit& limit)
{
    std::size_t lines = 0;
    // A final line feed opens no further line: "a\nb\n" leaves start at 4, the size, after two
    // lines.
    for (std::size_t start = 0; start < text.size(); ++lines) {
        const void* feed = std::memchr(text.data() + start, '\n', text.size() - start);
        const std::size_t end = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text.data())
                                     : text.size();
        if (limit.maxLineBytes && end - start > limit.maxLineBytes)
            return "has a line of more than " + std::to_string(limit.maxLineBytes) + " bytes (line " +
                   std::to_string(lines + 1) + ")";
        // Here lines counts the lines before this one, so with maxLines 2 the third line is the
        // one that fails.
        if (limit.maxLines && lines == limit.maxLines)
            return "has more than " + std::to_string(limit.maxLines) + " lines";
        start = end + 1;
    }
    return std::string();
}

}  // namespace

ReadResult readBounded(const std::string& path, const ReadLimit& limit, std::string& bytes, std::string& why)
{
    bytes.clear();
    InputFile file(path);
    if (!file.isOpen()) {
        why = notRead(limit, path, "is missing or no regular file");
        return ReadResult::Unopened;
    }
    std::string breach;
    // The size is compared first because readAll allocates that many bytes at once.
    if (file.size() > limit.maxBytes)
        breach = "holds " + std::to_string(file.size()) + " bytes; at most " + std::to_string(limit.maxBytes) +
                 " are taken";
    else if (!file.readAll(bytes))
        breach = "could not be read";
    else if (limit.maxLineBytes || limit.maxLines)
        breach = lineBreach(bytes, limit);
    if (breach.empty())
        return ReadResult::Read;
    bytes.clear();
    why = notRead(limit, path, breach);
    return ReadResult::Refused;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further line feed find gives npos; min turns it into the size, so end + 1 ends
        // the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace Tarnel
