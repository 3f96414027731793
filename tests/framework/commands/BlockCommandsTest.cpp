/*
 * Runs small scripts through a Config store and checks the block commands: lines after an if or
 * function are collected up to the end word and executed later, as a branch or when the function
 * is called. Results are read from the store's text table and from the captured output and error
 * text. Config.Collecting in the process-wide store must be back at 0 after a script, or the next
 * one would be swallowed by an open block. Functions defined through that store outlive their
 * parse, so the tests use function names of their own.
 */
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"

#include "tests/framework/config/ScriptRun.h"
#include "tests/support/ScopedText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Tarnel::Config;

using Output = orvane::test::ScriptOutput;

Output parse(Config& store, const std::string& script) { return orvane::test::runScript(store, script); }

TEST(BlockCommands, ConditionsChooseTheBranch)
{
    // An empty condition is false and other plain text is true, even 0. A comparison splits at the
    // first = or != and ignores blanks around the sides: x==x compares x with =x and fails, and x!
    // = y compares x! with y. The word fi closes a block just as endif does.
    struct Case {
        const char* script;
        const char* a;  // value of a afterwards, "" when unset
    } const cases[] = {
        {"if 1\na = 1\nelse\na = 2\nendif\n", "1"},
        {"if\na = 1\nelse\na = 2\nendif\n", "2"},
        {"if\na = 1\nendif\n", ""},
        {"if 0\na = 1\nfi\n", "1"},
        {"if x=x\na = 1\nendif\n", "1"},
        {"if x != y\na = 1\nendif\n", "1"},
        {"if x==x\na = 1\nelse\na = 2\nendif\n", "2"},
        {"if x! = y\na = 1\nelse\na = 2\nendif\n", "2"},
        {"if  x  =  x \na = 1\nendif\n", "1"},
        {"if $(b)=5\na = 1\nendif\n", "1"},
        {"if 1\nelse\na = 2\nendif\n", ""},
        {"if\nelse\na = 2\nendif\n", "2"},
        {"if 1 // comment\na = 1\nendif // done\n", "1"},
    };
    for (const auto& c : cases) {
        Config& global = Config::Instance();
        // The name is cleared from the process-wide store first, so that finding it there
        // afterwards can only mean that the branch wrote to the wrong store.
        global.Erase("a");
        Config store;
        store.SetVar("b = 5");
        const Output output = parse(store, c.script);
        EXPECT_EQ(store.Exist("a") ? store.textTable["a"] : "", c.a) << c.script;
        EXPECT_FALSE(global.Exist("a")) << "branches run against the store being parsed";
        EXPECT_EQ(output.err, "") << c.script;
        EXPECT_EQ(global.GetInt("Config.Collecting", 0), 0) << c.script;
    }
}

TEST(BlockCommands, BranchLinesExpandWhenTheyRun)
{
    // If lines were expanded while being collected, both copies would read "before". Each line is
    // expanded when it runs, so seen picks up the assignment made just above it inside the block.
    Config store;
    parse(store, "v = before\nif 1\ncopy = $(v)\nv = inside\nseen = $(v)\nendif\n");
    EXPECT_EQ(store.textTable["copy"], "before");
    EXPECT_EQ(store.textTable["seen"], "inside");

    // With the semicolon the word is not an end word, so the block stays open until the real
    // endif. The line is reported when the branch runs, and a = 3 still follows.
    const Output output = parse(store, "if 1\na = 1\nendif;\na = 3\nendif\n");
    EXPECT_EQ(store.textTable["a"], "3") << "endif; is collected like any other line";
    EXPECT_EQ(output.err, "? GUI_impl::ParseLine: Unknown command \"endif;\" or invalid assignment.\n");
}

TEST(BlockCommands, FunctionsRunTheirBodyOncePerCall)
{
    // The variable who is set after the definition but before the call, so the greeting proves
    // that the body expands at the call. Extra words after endfunction and after the function's
    // name do no harm in a script.
    Config& global = Config::Instance();
    Output output = parse(global,
                          "function greet\n"
                          "echo hello $(who)\n"
                          "endfunction done\n"
                          "who = you\n"
                          "greet now\n");
    EXPECT_EQ(output.out, "hello you\n");
    EXPECT_EQ(output.err, "");

    output = parse(global, "function greet\necho bye\nendfunction\ngreet\n");
    EXPECT_EQ(output.out, "bye\n") << "a redefinition replaces the body and is registered once";

    // The body of outer names inner before that exists; this works because commands are looked up
    // when the line runs.
    output = parse(global, "function outer\ninner\nendfunction\nfunction inner\necho in\nendfunction\nouter\n");
    EXPECT_EQ(output.out, "in\n");

    output = parse(global, "if 1\necho branch\nendif\nfunction clean\nendfunction\nclean\n");
    EXPECT_EQ(output.out, "branch\n") << "a new block starts with no leftover lines";
}

TEST(BlockCommands, WrongDefinitionsAreReportedAndNeverRun)
{
    // A function line with no name or two names still swallows its body, so echo x prints nothing.
    // Its endfunction then finds no current function, which is why one mistake gives two errors.
    struct Case {
        const char* script;
        const char* err;
    } const cases[] = {
        {"function\necho x\nendfunction\n",
         "Error: function takes 1 argument: function name\nError: endfunction: no current function.\n"},
        {"function a b\necho x\nendfunction\n",
         "Error: function takes 1 argument: function name\nError: endfunction: no current function.\n"},
        {"endfunction\n", "Error: endfunction: no current function.\n"},
        {"endif\n", "Error: endif: no open block.\n"},
        {"else\n", "Error: else: no open block.\n"},
    };
    for (const auto& c : cases) {
        const Output output = parse(Config::Instance(), c.script);
        EXPECT_EQ(output.out, "") << c.script;
        EXPECT_EQ(output.err, c.err) << c.script;
        EXPECT_EQ(Config::Instance().GetInt("Config.Collecting", 0), 0) << c.script;
    }
    // Calling the commands directly bypasses the collecting of script lines, so the extra word
    // reaches endfunction itself and draws a warning. In a script, as in "endfunction done" above,
    // it draws none.
    testing::internal::CaptureStderr();
    Tarnel::Commands::Instance().Call("function", "f");
    Tarnel::Commands::Instance().Call("endfunction", "extra");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: endfunction takes 0 arguments.\n");
}

TEST(BlockCommands, StrayEndsAreIgnored)
{
    // After stray end words, blocks still work, and a stray "else" leaves
    // nothing behind for the next block.
    const Output output = parse(Config::Instance(),
                                "endif\nelse\necho leftover\nendfunction\n"
                                "if\necho then\nendif\necho after\n");
    // The stray else opens nothing, so leftover is printed at once. The word then is missing
    // because an if without a condition is false.
    EXPECT_EQ(output.out, "leftover\nafter\n");
}

TEST(BlockCommands, BlockOpenAtTheEndOfTheFileIsDropped)
{
    // Text that comes from no file.
    const orvane::test::ScopedText noFile(Config::Instance(), "Config.ParsingFile", "");
    Config store;
    Output output = parse(store, "if 1\necho never\n");
    // The quoted name is the value of Config.ParsingFile, emptied above for this test.
    EXPECT_EQ(output.err, "Warning: block still open at the end of \"\"; dropped.\n");
    EXPECT_EQ(Config::Instance().GetInt("Config.Collecting", 0), 0);
    // The dropped block does not reach into the next parse: echo runs at once and endif finds
    // nothing to close.
    output = parse(store, "echo next\nendif\n");
    EXPECT_EQ(output.out, "next\n");
    EXPECT_EQ(output.err, "Error: endif: no open block.\n");
}

TEST(BlockCommands, SelfCallingFunctionsStopAtDepth64)
{
    Config& global = Config::Instance();
    // Two self-calls per body would double the work per level without the
    // bound abandoning every pending call.
    const Output output = parse(global,
                                "calls =\n"
                                "function deep\n"
                                "calls = $(calls)+\n"
                                "deep\n"
                                "deep\n"
                                "endfunction\n"
                                "deep\n"
                                "echo still parsing\n");
    EXPECT_EQ(output.err, "Error: deep: function calls nested deeper than 64; the calls are abandoned.\n");
    EXPECT_EQ(output.out, "still parsing\n");
    // Each level adds one plus sign before it calls itself, so 64 signs mean 64 bodies were
    // entered. The second call in each body did not run, or there would be more.
    EXPECT_EQ(global.textTable["calls"], std::string(64, '+'));
    EXPECT_EQ(parse(global, "deep\n").err, output.err) << "the next call starts afresh";
}

TEST(BlockCommands, FunctionsCallingOthersManyTimesStopAfterAHundredThousandLines)
{
    // Each level multiplies the work without nesting deeply: a few more
    // levels of 400 calls would run for days.
    std::string script = "function wide2\n";
    // 400 calls of a 400-line body make 160000 lines, past the limit of 100000 at a nesting of
    // just two. The limit is reached after roughly 250 calls, inside wide2, which is why the error
    // names that function.
    for (int i = 0; i < 400; ++i)
        script += "n = 1\n";
    script += "endfunction\nfunction wide1\n";
    for (int i = 0; i < 400; ++i)
        script += "wide2\n";
    script += "endfunction\n";
    Config& global = Config::Instance();
    const Output output = parse(global, script + "wide1\necho still parsing\n");
    EXPECT_EQ(output.err, "Error: wide2: function calls ran more than 100000 lines; the calls are abandoned.\n");
    EXPECT_EQ(output.out, "still parsing\n");
    // One call of wide2 runs 400 lines, far below the limit, so an error here would mean that the
    // count was carried over.
    EXPECT_EQ(parse(global, "wide2\n").err, "") << "the next call starts afresh";
}

}  // namespace
