/*
 * Scans configuration text character by character, tracking double quotes, to cut comments and to
 * split words.
 */
#include "framework/config/ScriptText.h"

namespace Tarnel {

std::string StripComment(const std::string& line)
{
    const size_t first = line.find("//");
    if (first == std::string::npos)
        return line;
    // The quotes before the first slashes tell whether those lie inside a string: in a="x//y" // z
    // one quote precedes them, so the scan goes on and cuts at the second pair.
    bool quoted = false;
    for (size_t i = 0; i < first; ++i)
        if (line[i] == '"')
            quoted = !quoted;
    for (size_t i = first; i + 1 < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line[i] == '/' && line[i + 1] == '/')
            return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> SplitArguments(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && text[i] == ' ')
            ++i;
        if (i >= n)
            return words;
        std::string word;
        // A quote opens a quoted word only at the word's start: a"b c" gives a"b and c".
        if (text[i] != '"') {
            const size_t end = text.find(' ', i);
            word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? n : end;
            words.push_back(std::move(word));
            continue;
        }
        for (++i; i < n && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < n) {
                const char next = text[++i];
                word += next == 'r' ? '\r' : next == 't' ? '\t' : next == 'n' ? '\n' : next;
            } else {
                word += text[i];
            }
        }
        // An empty pair of quotes still yields an empty word, and a missing closing quote ends the
        // word with the text.
        words.push_back(std::move(word));
        if (i >= n)
            return words;
        ++i;  // the closing quote; the next word may follow directly
    }
}

}  // namespace Tarnel
