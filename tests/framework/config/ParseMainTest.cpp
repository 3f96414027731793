#include "framework/config/Config.h"
#include "tests/support/ScopedText.h"
#include "tests/support/TestEnv.h"

#include "tests/framework/config/ScriptRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using orvane::test::readFile;
using orvane::test::runCommand;
using orvane::test::tempDir;
using orvane::test::writeFile;

// The test's folder as the kernel names the programs in it.
std::string realTempDir()
{
    return std::filesystem::canonical(tempDir()).string();
}

// A copy of the probe at the path (below the test's folder): the program
// finds its own files beside the file the kernel started.
void placeProbe(const std::string& program)
{
    std::filesystem::create_directories(std::filesystem::path(tempDir() + "/" + program).parent_path());
    std::filesystem::copy_file(CONFIG_PROBE, tempDir() + "/" + program);
}

// Runs a copy of the probe placed at the path from the test's folder.
std::string runProbe(const std::string& program, const std::string& arguments,
                     const std::string& environment = "")
{
    placeProbe(program);
    const auto result = runCommand("cd '" + tempDir() + "' && " + environment + " ./" + program + " " +
                                   arguments + " 2>&1");
    EXPECT_EQ(result.exitCode, 0);
    return result.output;
}

const char* kFile = "seenA = $(a)\nseenB = $(b)\na = 5\nb = 3\nfromFile = $(Config.ParsingName)\n";

TEST(ParseMain, CommandLineWrapsTheDefaultFile)
{
    std::filesystem::create_directories(tempDir() + "/tool/bin");
    writeFile(tempDir() + "/tool/bin/Default.cfg", kFile);
    EXPECT_EQ(runProbe("tool/bin/app", "a=1 b?=2 file.orv"),
              "Parsing file: " + realTempDir() + "/tool/bin/Default.cfg ....\n"
              "result=1\n"
              "argc=4 argvSame=1\n"
              "argv0=./tool/bin/app\n"
              "ProgramPath=./tool/bin\n"
              "ProgramName=app\n"
              "a=1\n"
              "b=3\n"
              "seenA=1\n"
              "seenB=2\n"
              "fromFile=Default\n"
              "conf=" + realTempDir() + "/tool/bin/Default.cfg\n");
}

TEST(ParseMain, NeverReadsTheWorkingFolder)
{
    // A survey someone sent, unpacked and started in: its files must not
    // run commands, whether the program is named with its folder, found
    // along PATH or started through a link there.
    const std::string survey = tempDir() + "/survey";
    const std::string marker = tempDir() + "/marker";
    std::filesystem::create_directories(survey);
    for (const char* name : {"Default.cfg", "app.cfg"})
        writeFile(survey + "/" + name, "system touch " + marker + "\nfromFile = survey\n");
    placeProbe("tool/bin/app");
    std::filesystem::create_symlink(tempDir() + "/tool/bin/app", survey + "/app");
    const std::string own = "conf=" + realTempDir() + "/tool/bin/Default.cfg\n";

    // The file chosen (absent beside the program, so passed over) is kept
    // in "conf".
    const auto named = runCommand("cd '" + survey + "' && ../tool/bin/app 2>&1");
    const auto throughPath = runCommand("cd '" + survey + "' && PATH='" + tempDir() + "/tool/bin':\"$PATH\" app 2>&1");
    const auto throughLink = runCommand("cd '" + survey + "' && ./app 2>&1");
    for (const auto& run : {named, throughPath, throughLink}) {
        EXPECT_NE(run.output.find(own), std::string::npos) << run.output;
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.output.find("fromFile=<none>\n"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ParseMain, ProgramFileThenConfArgumentThenConfEnvironment)
{
    writeFile(tempDir() + "/app.cfg", "fromFile = app\n");
    writeFile(tempDir() + "/x.cfg", "fromFile = x\n");
    const std::string own = runProbe("app", "");
    EXPECT_NE(own.find("Parsing file: " + realTempDir() + "/app.cfg ....\n"), std::string::npos) << own;
    EXPECT_NE(own.find("ProgramPath=.\n"), std::string::npos) << own;
    EXPECT_NE(own.find("fromFile=app\n"), std::string::npos) << own;

    const std::string byArgument = runProbe("app2", "conf=" + tempDir() + "/x.cfg");
    EXPECT_NE(byArgument.find("fromFile=x\n"), std::string::npos) << byArgument;

    writeFile(tempDir() + "/app3.cfg", "fromFile = app3\n");
    const std::string byEnvironment = runProbe("app3", "", "conf=x.cfg");
    EXPECT_NE(byEnvironment.find("Parsing file: x.cfg ....\n"), std::string::npos) << byEnvironment;
    EXPECT_NE(byEnvironment.find("fromFile=x\n"), std::string::npos) << byEnvironment;
}

TEST(ParseMain, AMissingFileKeepsTheCommandLineAndOnlyANamedOneIsReported)
{
    // The program's own file is optional: its absence goes unsaid. One named
    // by "conf" was wanted.
    const struct {
        const char* program;
        std::string arguments;
        std::string environment;
        std::string message;  // empty: nothing about the file at all
    } cases[] = {
        {"app", "a=7 plain", "", ""},
        {"app2", "a=7 plain conf=" + tempDir() + "/none.cfg", "", "\"" + tempDir() + "/none.cfg\""},
        {"app3", "a=7 plain", "conf=none.cfg", "\"none.cfg\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const std::string output = runProbe(c.program, c.arguments, c.environment);
        if (c.message.empty()) {
            EXPECT_EQ(output.find("Failed to load"), std::string::npos) << output;
            EXPECT_EQ(output.find("Parsing file"), std::string::npos) << output;
        } else {
            EXPECT_NE(output.find("!Config::ParseFile: Failed to load script file " + c.message + ".\n"),
                      std::string::npos)
                << output;
        }
        EXPECT_NE(output.find("result=0\n"), std::string::npos) << output;
        EXPECT_NE(output.find("a=7\n"), std::string::npos) << output;
    }
}

TEST(ParseFileIfPresent, PassesOverAnAbsentFileAndReportsOneThatCannotBeRead)
{
    const std::string folder = tempDir() + "/settings.cfg";
    std::filesystem::create_directories(folder);
    writeFile(tempDir() + "/plain.cfg", "fromPlain = 1\n");
    std::filesystem::create_symlink(tempDir() + "/gone.cfg", tempDir() + "/dangling.cfg");
    const struct {
        std::string file;
        bool parsed;
        bool reported;
    } cases[] = {
        {tempDir() + "/absent.cfg", false, false},
        {tempDir() + "/no-folder/settings.cfg", false, false},
        {tempDir() + "/dangling.cfg", false, false},
        {folder, false, true},
        {tempDir() + "/plain.cfg", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Tarnel::Config store;
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.ParseFileIfPresent(c.file), c.parsed);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("Failed to load script file \"" + c.file + "\"") != std::string::npos, c.reported)
            << errors;
    }
}

TEST(ParseMain, SettingsSavedAfterAProjectRunNothingAtTheNextStart)
{
    // A project's script builds, in a block, a name that becomes a shell
    // command once "settings.cfg" is read again: "${!} touch <marker>" with
    // "!" = "system".
    const std::string marker = tempDir() + "/marker";
    Tarnel::Config project;
    orvane::test::runScript(project,
                            "if 1\n"
                            "! = system\n"
                            "d = $\n"
                            "n = $(d){!} touch " + marker + "\n"
                            "$(n) = 1\n"
                            "endif\n");
    Tarnel::Config& global = Tarnel::Config::Instance();
    std::string settings = tempDir() + "/settings.cfg";
    ASSERT_TRUE(global.Save(settings));
    runProbe("app", "conf=" + settings);
    EXPECT_FALSE(std::filesystem::exists(marker)) << readFile(settings);

    // Whatever route such a name takes into the store, it is not saved.
    const orvane::test::ScopedText bang(global, "!", "system");
    const orvane::test::ScopedText command(global, "${!} touch " + marker, "1");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(global.Save(settings));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("left out"), std::string::npos);
    runProbe("app2", "conf=" + settings);
    EXPECT_FALSE(std::filesystem::exists(marker)) << readFile(settings);
}

}  // namespace
