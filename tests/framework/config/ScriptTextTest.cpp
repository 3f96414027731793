/*
 * Checks the helpers that cut a comment off a script line and split text into arguments, each with
 * a table of inputs and exact results.
 */
#include "framework/config/ScriptText.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

// A quote opens a quoted word only at a word's start, so x"y\z stays as written. Only spaces
// separate words, not tabs, and an unknown escape such as \q loses its backslash.
TEST(ScriptText, SplitArgumentsHonoursQuotesAndEscapes)
{
    struct Case {
        const char* text;
        Words words;
    } const cases[] = {
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"\"x\\ty\"", {"x\ty"}},
        {"\"a\\rb\\nc\\\"d\\\\e\\q\"", {"a\rb\nc\"d\\eq"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"\"\"", {""}},
        {"a \"b", {"a", "b"}},
        {"\"ends\\", {"ends\\"}},
        {"   ", {}},
        {"", {}},
        {"a\tb  c", {"a\tb", "c"}},
        {"x\"y\\z", {"x\"y\\z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tarnel::SplitArguments(c.text), c.words) << c.text;
}

// An unclosed quote protects everything after it, and blanks before the comment are kept.
TEST(ScriptText, StripCommentOutsideQuotesOnly)
{
    struct Case {
        const char* line;
        const char* stripped;
    } const cases[] = {
        {"s = a//b", "s = a"},
        {"s = \"a//b\" // note", "s = \"a//b\" "},
        {"// whole line", ""},
        {"url = \"http://x\"", "url = \"http://x\""},
        {"a = 1 /", "a = 1 /"},
        {"a = \"open // still quoted", "a = \"open // still quoted"},
        {"a = \"x\" \"y\"//c", "a = \"x\" \"y\""},
        {"a/ /b", "a/ /b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tarnel::StripComment(c.line), c.stripped) << c.line;
}

}  // namespace
