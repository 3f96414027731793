#pragma once
// What parsing an XML text would build, measured on its bytes before any
// parser sees them: a file from someone else can make the parse cost far
// more than its size.

#include <cstddef>
#include <string_view>

struct XmlMarkup {
    // Elements, closing tags, comments and the like, attributes, and runs of
    // text between tags that are not all white space.
    std::size_t parts = 0;
    // The most attributes in one tag, closing tags included: the parser
    // reads theirs as well, and compares each attribute's name with those
    // of all earlier ones in its tag.
    std::size_t mostAttributes = 0;
    // The most elements on one path down from the top, the innermost
    // (also an empty one) included.
    std::size_t deepest = 0;
};

// Tags are followed as the parser reads them: a '>' or '=' inside a quoted
// value neither ends the tag nor counts; comments, CDATA sections,
// declarations and DOCTYPE lines hold no attributes. Where the text is not
// well-formed the parser stops, so what follows can only count too much.
XmlMarkup measureXmlMarkup(std::string_view text);
