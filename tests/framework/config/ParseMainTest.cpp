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

// Runs the probe from the test's folder, under the given program path.
std::string runProbe(const std::string& program, const std::string& arguments,
                     const std::string& environment = "")
{
    std::filesystem::create_directories(std::filesystem::path(tempDir() + "/" + program).parent_path());
    std::filesystem::create_symlink(CONFIG_PROBE, tempDir() + "/" + program);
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
              "Parsing file: ./tool/bin/Default.cfg ....\n"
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
              "conf=./tool/bin/Default.cfg\n");
}

TEST(ParseMain, NeverReadsTheWorkingFolder)
{
    // A survey someone sent, unpacked and started in: its files must not
    // run commands, whether the program is named with its folder or found
    // along PATH.
    const std::string survey = tempDir() + "/survey";
    const std::string marker = tempDir() + "/marker";
    std::filesystem::create_directories(survey);
    for (const char* name : {"Default.cfg", "app.cfg"})
        writeFile(survey + "/" + name, "system touch " + marker + "\nfromFile = survey\n");
    std::filesystem::create_directories(tempDir() + "/tool/bin");
    std::filesystem::create_symlink(CONFIG_PROBE, tempDir() + "/tool/bin/app");
    const std::string probeFolder = std::filesystem::canonical(CONFIG_PROBE).parent_path().string();

    const auto named = runCommand("cd '" + survey + "' && ../tool/bin/app 2>&1");
    EXPECT_NE(named.output.find("Parsing file: ../tool/bin/Default.cfg ....\n"), std::string::npos) << named.output;
    const auto throughPath = runCommand("cd '" + survey + "' && PATH='" + tempDir() + "/tool/bin':\"$PATH\" app 2>&1");
    EXPECT_NE(throughPath.output.find("Parsing file: " + probeFolder + "/Default.cfg ....\n"), std::string::npos)
        << throughPath.output;
    for (const auto& run : {named, throughPath}) {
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
    EXPECT_NE(own.find("Parsing file: ./app.cfg ....\n"), std::string::npos) << own;
    EXPECT_NE(own.find("ProgramPath=.\n"), std::string::npos) << own;
    EXPECT_NE(own.find("fromFile=app\n"), std::string::npos) << own;

    const std::string byArgument = runProbe("app2", "conf=" + tempDir() + "/x.cfg");
    EXPECT_NE(byArgument.find("fromFile=x\n"), std::string::npos) << byArgument;

    writeFile(tempDir() + "/app3.cfg", "fromFile = app3\n");
    const std::string byEnvironment = runProbe("app3", "", "conf=x.cfg");
    EXPECT_NE(byEnvironment.find("Parsing file: x.cfg ....\n"), std::string::npos) << byEnvironment;
    EXPECT_NE(byEnvironment.find("fromFile=x\n"), std::string::npos) << byEnvironment;
}

TEST(ParseMain, MissingFileKeepsTheCommandLine)
{
    const std::string output = runProbe("app", "a=7 plain");
    EXPECT_NE(output.find("!Config::ParseFile: Failed to load script file \"./Default.cfg\".\n"),
              std::string::npos) << output;
    EXPECT_NE(output.find("result=0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("a=7\n"), std::string::npos) << output;
    EXPECT_NE(output.find("argc=3 "), std::string::npos) << output;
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
