/*
 * Walks the text once from one '<' to the next, counting what a parser would build without
 * building it. Comments and their like are skipped to their fixed end, and other tags are followed
 * character by character to keep track of quotes, attributes and depth. For <a><b x="1"/></a> it
 * gives 4 parts (three tags, one attribute), 1 as the most attributes and a depth of 2.
 */
#include "project/files/XmlMarkup.h"

#include <algorithm>

namespace {

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Nodes the parser reads to a fixed end, and hold no attributes.
struct Span {
    std::string_view begin;
    std::string_view end;
};
// The first match wins, so "<!" must stay last: it also begins comments and CDATA sections, which
// would then end at the first '>' inside them.
constexpr Span kSpans[] = {
    {"<!--", "-->"},
    {"<![CDATA[", "]]>"},
    {"<?", "?>"},
    {"<!", ">"},
};

}  // namespace

XmlMarkup measureXmlMarkup(std::string_view text)
{
    XmlMarkup markup;
    std::size_t depth = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isXmlSpace(text[at]))
            ++at;
        if (at < text.size() && text[at] != '<')
            ++markup.parts;
        at = text.find('<', at);
        if (at == std::string_view::npos)
            break;
        ++markup.parts;
        const Span* span = std::find_if(std::begin(kSpans), std::end(kSpans),
                                        [&](const Span& s) { return startsWith(text, at, s.begin); });
        if (span != std::end(kSpans)) {
            // The search starts behind the opening mark, so the dashes of "<!-->" do not close the
            // comment they open.
            const std::size_t end = text.find(span->end, at + span->begin.size());
            if (end == std::string_view::npos)
                break;
            at = end + span->end.size();
            continue;
        }
        // An element's tag: opening, closing or empty.
        const std::size_t name = text.find_first_not_of(" \t\n\r", at + 1);
        const bool closing = name != std::string_view::npos && text[name] == '/';
        std::size_t attributes = 0;
        char quote = 0;
        for (++at; at < text.size(); ++at) {
            const char c = text[at];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++attributes;
            } else if (c == '>') {
                break;
            }
        }
        markup.parts += attributes;
        markup.mostAttributes = std::max(markup.mostAttributes, attributes);
        if (closing) {
            // A stray closing tag at depth 0 takes nothing away; the unsigned depth would
            // otherwise wrap to a huge number.
            depth -= depth > 0;
        } else if (at < text.size()) {
            // An empty element counts towards the deepest path but leaves the depth as it was,
            // since no closing tag follows. A tag cut off by the end of the text does neither.
            const bool empty = text[at - 1] == '/';
            markup.deepest = std::max(markup.deepest, depth + 1);
            depth += !empty;
        }
        ++at;
    }
    return markup;
}
