/*
 * Checks the configuration language from single references up to nested files: expansion,
 * comments, continuation lines, includes, the limits that stop runaway input, and the commands
 * that copy typed values into text. Scripts run through a helper that returns their output and
 * error text, while the file tests write to a temporary folder and call ParseFile. A private
 * Config keeps its variables to itself, but some switches and results live in the process-wide
 * store, so several tests look at both. Messages are mostly compared whole, which makes their
 * exact wording part of what is tested.
 */
#include "framework/config/Config.h"
#include "tests/support/TestEnv.h"

#include "tests/framework/config/ScriptRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using Tarnel::Config;
using orvane::test::tempDir;
using orvane::test::writeFile;

using Output = orvane::test::ScriptOutput;

Output parse(Config& store, const std::string& script) { return orvane::test::runScript(store, script); }

// Printed on standard output when a name is undefined. The text must match what the store prints
// letter for letter, spelling and line breaks included.
std::string hint(const std::string& name)
{
    return "Unabled to expand: [" + name + "].\nMake sure it is defined and terminated with a semi-colon.\n";
}

// Goes to standard error, unlike the hint above, so the two are compared separately.
std::string unknown(const std::string& word)
{
    return "? GUI_impl::ParseLine: Unknown command \"" + word + "\" or invalid assignment.\n";
}

TEST(ConfigLanguage, ExpandsReferences)
{
    // The second argument of Expand picks the bracket, and references in the other kind stay as
    // text. Inner references go first: ${a${b}} becomes ${a2} and then yes. Replaced text is
    // scanned again, so a $ that comes from a variable can form a new reference with the {a} after
    // it. An unclosed reference stays as written, along with what follows it, and an undefined
    // name becomes #.
    struct Case {
        const char* text;
        char open;
        const char* expanded;
        const char* printed;  // names reported as undefined
    } const cases[] = {
        {"${a}$(b)", '{', "x$(b)", ""},
        {"${a}$(b)", '(', "${a}2", ""},
        {"$$(a)", '(', "$x", ""},
        {"${a${b}}", '{', "yes", ""},
        {"$(a", '(', "$(a", ""},
        {"$(b) $(a $(b)", '(', "2 $(a $(b)", ""},
        {"${nothing}!", '{', "#!", "nothing"},
        {"${argv}", '{', "", ""},
        {"${r1}", '{', "x", ""},
        {"${dollar}{a}", '{', "x", ""},
        {"{a} $ {a}", '{', "{a} $ {a}", ""},
    };
    for (const auto& c : cases) {
        Config store;
        store.SetVar("a = x");
        store.SetVar("b = 2");
        store.SetVar("a2 = yes");
        store.SetVar("r1 = ${r2}");
        store.SetVar("r2 = ${a}");
        store.SetVar("dollar = $");
        // This name holds a typed pointer and no text, so it expands to nothing and, unlike an
        // undefined name, gives no hint.
        store.GetPointer("argv", &store);
        testing::internal::CaptureStdout();
        EXPECT_EQ(store.Expand(c.text, c.open), c.expanded) << c.text;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, *c.printed ? hint(c.printed) : "") << c.text;
    }
}

TEST(ConfigLanguage, SelfReferenceStopsAfterAThousandReplacements)
{
    Config store;
    store.SetVar("loop = [${loop}]");
    testing::internal::CaptureStderr();
    const std::string expanded = store.Expand("${loop} tail", '{');
    const std::string err = testing::internal::GetCapturedStderr();
    // Each replacement puts one more pair of brackets around the reference. After a thousand the
    // reference itself is left in place, and the text behind it is kept.
    EXPECT_EQ(expanded, std::string(1000, '[') + "${loop}" + std::string(1000, ']') + " tail");
    EXPECT_NE(err.find("1000"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

TEST(ConfigLanguage, DoublingValuesStopGrowingAtOneMebibyte)
{
    // Each line doubles the last value: forty such lines in a project file
    // someone sent would ask for a terabyte.
    std::string script = "v0 = " + std::string(1000, 'x') + "\n";
    // Starting from 1000 characters, v10 has 1000 * 1024 = 1024000 and just fits below 1048576.
    // The next doubling would need 2048000 and is stopped.
    for (int i = 1; i <= 12; ++i)
        script += "v" + std::to_string(i) + " = ${v" + std::to_string(i - 1) + "}${v" + std::to_string(i - 1) + "}\n";
    Config store;
    const auto output = orvane::test::runScript(store, script);
    EXPECT_EQ(store.textTable["v10"].size(), 1024000u);
    // Only the upper bound is tested, because the point where the text is cut off is not part of
    // the promise.
    EXPECT_LE(store.textTable["v11"].size(), size_t(1) << 20);
    EXPECT_LE(store.textTable["v12"].size(), size_t(1) << 20);
    EXPECT_NE(output.err.find("1048576 bytes"), std::string::npos) << output.err;
}

TEST(ConfigLanguage, LinesAreCommandsAssignmentsOrErrors)
{
    // A known command wins over an assignment, so echo a=b prints its text. Echo drops the blanks
    // before its text but keeps the one at the end. An assignment needs a name before the equals
    // sign, and fi means something only while a block is open.
    struct Case {
        const char* script;
        const char* out;
        const char* err;
    } const cases[] = {
        {"echo a=b\n", "a=b\n", ""},
        {"echo  hello \n", "hello \n", ""},
        {"=5\n", "", "=5"},
        {"abc\n", "", "abc"},
        {"\n   \n// comment = 1\n\t\n", "", ""},
        {"fi\n", "", "fi"},
        {"x = ${nothing}\necho $(x)\n", "#\n", ""},
    };
    for (const auto& c : cases) {
        Config store;
        const Output output = parse(store, c.script);
        // The undefined name is reported when its line is expanded, before echo runs, so the hint
        // comes first in the output.
        const bool undefined = std::string(c.script).find("nothing") != std::string::npos;
        EXPECT_EQ(output.out, (undefined ? hint("nothing") : std::string()) + c.out) << c.script;
        EXPECT_EQ(output.err, *c.err ? unknown(c.err) : "") << c.script;
    }
}

TEST(ConfigLanguage, CommentsQuotesAndContinuation)
{
    // Two slashes start a comment except inside quotes, and the quotes stay in the value. A
    // backslash at the end of a line joins the next one, so 1 and 2 give 12, but on the last line
    // it has nothing to join and is kept. The hint for inComment shows that references are
    // expanded before comments are removed.
    Config store;
    const Output output = parse(store,
                                "s = a//b\n"
                                "q = \"a//b\" // note\n"
                                "c = 1\\\n2\n"
                                "cut = ${slashes} kept\n"
                                "// ${inComment}\n"
                                "crlf = v\r\n"
                                "last = end\\");
    EXPECT_EQ(store.textTable["s"], "a");
    EXPECT_EQ(store.textTable["q"], "\"a//b\"");
    EXPECT_EQ(store.textTable["c"], "12");
    EXPECT_EQ(store.textTable["cut"], "# kept");
    EXPECT_EQ(store.textTable["crlf"], "v");
    EXPECT_EQ(store.textTable["last"], "end\\");
    EXPECT_EQ(output.out, hint("slashes") + hint("inComment"));

    // For the same reason slashes that come out of a variable cut the line: it expands to "x // y
    // kept", and x remains.
    Config other;
    other.SetVar("slashes = x // y");
    parse(other, "cut = ${slashes} kept\n");
    EXPECT_EQ(other.textTable["cut"], "x");
}

TEST(ConfigLanguage, ParseFileTracksNamesAndIncludesRelativeToWorkingFolder)
{
    const std::string dir = tempDir() + "/conf";
    std::filesystem::create_directories(dir);
    // The name loses its last extension only, so set.tar.cfg gives set.tar. The line after the
    // include checks that name and path are those of the outer file again once the inner one has
    // ended.
    writeFile(dir + "/set.tar.cfg",
              "outerBefore = $(Config.ParsingName)\n"
              "include $(Config.ParsingPath)/inner.cfg\n"
              "outerAfter = $(Config.ParsingName) $(Config.ParsingPath)\n");
    writeFile(dir + "/inner.cfg", "inner = $(Config.ParsingName)|$(Config.ParsingFile)\n");
    Config& global = Config::Instance();
    ASSERT_TRUE(global.ParseFile(dir + "/set.tar.cfg"));
    EXPECT_EQ(global.textTable["outerBefore"], "set.tar");
    EXPECT_EQ(global.textTable["inner"], "inner|" + dir + "/inner.cfg");
    EXPECT_EQ(global.textTable["outerAfter"], "set.tar " + dir);
    EXPECT_FALSE(global.Exist("Config.ParsingPath")) << "gone once the outermost file ended";
    // Unlike the path, the file name stays behind after the parse and still gives the outermost
    // file.
    EXPECT_EQ(global.GetString("Config.ParsingFile", ""), dir + "/set.tar.cfg");

    // Changes the folder for the whole process. The file is written there and not beside rel.cfg,
    // so the include can succeed only if a bare name is taken from the working folder. Such a name
    // has no folder part, which leaves the path empty in "Default::".
    ASSERT_EQ(::chdir(tempDir().c_str()), 0);
    writeFile(tempDir() + "/Default.cfg", "d = $(Config.ParsingName):$(Config.ParsingPath):\n");
    writeFile(dir + "/rel.cfg", "include Default.cfg\n");
    Config project;
    ASSERT_TRUE(project.ParseFile(dir + "/rel.cfg"));
    EXPECT_EQ(project.textTable["d"], "Default::") << "a private store's include reads into that store";
    EXPECT_FALSE(global.Exist("d"));
    EXPECT_EQ(project.textTable["Config.ParsingName"], "rel");
}

TEST(ConfigLanguage, MissingFilesAreReported)
{
    Config store;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.ParseFile("/no/such.cfg"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "!Config::ParseFile: Failed to load script file \"/no/such.cfg\".\n");
    testing::internal::CaptureStderr();
    // The device opens without an error, so a check that the file can be opened would not be
    // enough.
    EXPECT_FALSE(store.ParseFile("/dev/zero")) << "a device would be read forever";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "!Config::ParseFile: Failed to load script file \"/dev/zero\".\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.ParseFile(tempDir())) << "a folder opens but cannot be read";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "!Config::ParseFile: Failed to load script file \"" + tempDir() + "\".\n");

    const std::string file = tempDir() + "/crlf.cfg";
    // The carriage return stays part of the included name, so the file is not found although
    // Default.cfg exists. A failed include does not end the outer file, which goes on to set after
    // and returns true.
    writeFile(file, "include " + tempDir() + "/Default.cfg\r\nafter = 1\n");
    writeFile(tempDir() + "/Default.cfg", "x = 1\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(store.ParseFile(file));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "!Config::ParseFile: Failed to load script file \"" + tempDir() + "/Default.cfg\r\".\n");
    EXPECT_EQ(store.textTable["after"], "1");
}

TEST(ConfigLanguage, SelfInclusionStopsAtDepth64)
{
    // Two self-inclusions per level would double the work at every level
    // without the bound abandoning the whole nest.
    const std::string file = tempDir() + "/self.cfg";
    // At the limit the whole nest is dropped: the second include and the last line do not run at
    // any level, and a single message appears. The outermost ParseFile still returns true, so its
    // result does not tell that parsing was cut short.
    writeFile(file, "include " + file + "\ninclude " + file + "\nafter = 1\n");
    Config& global = Config::Instance();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(global.ParseFile(file));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "!Config::ParseFile: Files nested deeper than 64 at \"" + file + "\"; parsing stopped.\n");
    EXPECT_FALSE(global.Exist("after"));

    writeFile(tempDir() + "/fine.cfg", "fine = 1\n");
    EXPECT_TRUE(global.ParseFile(tempDir() + "/fine.cfg")) << "later files parse normally";
    EXPECT_EQ(global.textTable["fine"], "1");
}

TEST(ConfigLanguage, OneParseOpensAtMostTenThousandFiles)
{
    // A project folder can bring files that include each other many times
    // without nesting deeply: each level multiplies the work.
    std::string wide, wider;
    // 150 includes of a file with 150 includes ask for 22500 leaf files at a nesting of three.
    // Each wide.cfg costs 151 files, so the limit of 10000 falls within the 67th of them.
    for (int i = 0; i < 150; ++i) {
        wide += "include $(Config.ParsingPath)/leaf.cfg\n";
        wider += "include $(Config.ParsingPath)/wide.cfg\n";
    }
    writeFile(tempDir() + "/leaf.cfg", "n = 1\n");
    writeFile(tempDir() + "/wide.cfg", wide);
    writeFile(tempDir() + "/wider.cfg", wider + "after = 1\n");
    Config project;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(project.ParseFile(tempDir() + "/wider.cfg"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "!Config::ParseFile: More than 10000 files in one parse at \"" + tempDir() +
                  "/leaf.cfg\"; parsing stopped.\n");
    EXPECT_FALSE(project.Exist("after"));
    // This file opens 151 files on its own, so a failure would point to a count left over from the
    // parse before.
    EXPECT_TRUE(project.ParseFile(tempDir() + "/wide.cfg")) << "the next parse starts afresh";
}

TEST(ConfigLanguage, NoReturnStopsTheCurrentFile)
{
    Config& global = Config::Instance();
    Config store;
    parse(store, "a = 1\nGetInt Config.NoReturn\n");
    // GetInt returns a reference, so this writes the switch itself. It is the one in the
    // process-wide store that counts, even though the script is parsed into a private store.
    global.GetInt("Config.NoReturn", 1) = 0;
    parse(store, "b = 2\n");
    EXPECT_FALSE(store.Exist("b"));
    // The switch reads 1 again, so one stop affects one parse and the next script runs normally.
    EXPECT_EQ(global.GetInt("Config.NoReturn", 1), 1);
    parse(store, "c = 3");
    EXPECT_EQ(store.textTable["c"], "3") << "a last line without line feed runs";
}

TEST(ConfigLanguage, GetCommandsCopyTypedValuesIntoText)
{
    ::setenv("FromEnv", "env value", 1);
    // The commands create a typed value where none exists and write its text back: 0 for an unset
    // int, twelve decimals for a double, and the environment's value for FromEnv. GetVar on an
    // unknown name creates no text entry.
    const std::string script = "GetInt n\nGetDouble d\nGetInt i\nGetString FromEnv\nGetVar whatever\n";
    Config& global = Config::Instance();
    Config store;
    for (Config* target : {&global, &store}) {
        target->GetDouble("d", 0.5);
        target->GetInt("i", -3);
        parse(*target, script);
        EXPECT_EQ(target->textTable["n"], "0");
        EXPECT_EQ(target->textTable["d"], "0.500000000000");
        EXPECT_EQ(target->textTable["i"], "-3");
        EXPECT_EQ(target->textTable["FromEnv"], "env value");
        EXPECT_FALSE(target->Exist("whatever"));
    }
    // The name is erased first, because the loop above had put it into the process-wide store and
    // the check would otherwise find that old entry.
    global.Erase("n");
    parse(store, "GetInt n\n");
    EXPECT_FALSE(global.Exist("n")) << "a private store's parse acts on that store only";
}

TEST(ConfigLanguage, SystemRunsOnlyForTheProcessWideStore)
{
    Config& global = Config::Instance();
    const std::string marker = tempDir() + "/ran";
    Output output = parse(global, "system exit 3\n");
    // The result is the raw wait status, which holds the exit code in its second byte: 3 * 256 =
    // 768.
    EXPECT_EQ(global.GetInt("System.Result", 0), 768);
    EXPECT_FALSE(global.Exist("System.Result")) << "only the typed value is written";
    const std::string script = "system exit 3\nsystem touch " + marker + "\n";
    output = parse(global, script);
    EXPECT_TRUE(std::ifstream(marker).good());
    EXPECT_EQ(output.err, "");
    // The marker is removed so that its absence further down proves that no later touch ran.
    std::remove(marker.c_str());

    // A private store's script, and anything it brings in, runs no command.
    const std::string included = tempDir() + "/included.cfg";
    writeFile(included, "system touch " + marker + "\n");
    Config project;
    // Tries three ways for a private parse to reach a command: directly, through an include, and
    // from a function body.
    output = parse(project, script + "include " + included + "\n"
                             "function sneaky\nsystem touch " + marker + "\nendfunction\n");
    // Still the 0 left by the successful touch above. Had the private script's first line run, its
    // status of 768 would have been stored at some point.
    EXPECT_EQ(global.GetInt("System.Result", 0), 0);
    EXPECT_FALSE(std::ifstream(marker).good());
    // Three refusals: the two direct lines and the one in the included file. The function is
    // defined but not called, so its body adds none.
    EXPECT_EQ(std::count(output.err.begin(), output.err.end(), '\n'), 3) << output.err;
    EXPECT_EQ(output.err.substr(0, output.err.find('\n') + 1),
              "Refused \"system exit 3\": a project, dataset or calibration file runs no command of the program.\n");

    // Its function ended with its parse.
    testing::internal::CaptureStderr();
    // Parsed through the process-wide store, where system is allowed, so a surviving function
    // would have created the marker.
    global.ParseLine("sneaky");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), unknown("sneaky"));
    EXPECT_FALSE(std::ifstream(marker).good());

    // A function of the program's own configuration, called from a private
    // parse, runs no command either.
    parse(global, "function shell\nsystem touch " + marker + "\nendfunction\n");
    // The function was defined in the process-wide store, yet the refusal depends on the store
    // whose script is running when the command is reached.
    output = parse(project, "shell\n");
    EXPECT_NE(output.err.find("Refused"), std::string::npos) << output.err;
    EXPECT_FALSE(std::ifstream(marker).good());
}

}  // namespace
