// bench/run-all.sh on a build folder of stand-in benchmark programs: it
// takes the folder however it is named, gathers every goal line into one
// table, and counts a program that prints none as a failure.

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

using namespace orvane::test;

namespace {

void writeProgram(const std::string& file, const std::string& body)
{
    std::ofstream(file) << "#!/bin/sh\n" << body;
    ASSERT_EQ(::chmod(file.c_str(), 0755), 0);
}

// A build folder "<parent>/build-x" with two passing programs, one of
// which prints no goal line.
std::string makeBuild(const std::string& parent)
{
    const std::string build = parent + "/build-x";
    EXPECT_EQ(runCommand("mkdir -p '" + build + "/bin'").exitCode, 0);
    writeProgram(build + "/bin/bench_good", "echo 'run 1: 3 ms'\necho 'goal: good path | 0.500 | <= 2.000 | pass'\n");
    writeProgram(build + "/bin/bench_quiet", "echo 'nothing measured'\n");
    return build;
}

}  // namespace

TEST(RunAll, TakesAnyBuildFolderAndCountsAProgramWithoutGoalsAsFailed)
{
    const std::string build = makeBuild(tempDir());
    const struct {
        const char* how;
        std::string command;
    } cases[] = {
        {"absolute", "bash '" RUN_ALL_SCRIPT "' '" + build + "'"},
        {"relative to the current folder", "cd '" + tempDir() + "' && bash '" RUN_ALL_SCRIPT "' build-x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const CommandResult result = runCommand(c.command + " 2>/dev/null");
        EXPECT_EQ(result.exitCode, 1) << "the quiet program fails the run";
        EXPECT_NE(result.output.find("good path"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("bench_quiet"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("FAIL (exit 0, no result)"), std::string::npos) << result.output;
    }
    EXPECT_EQ(runCommand("bash '" RUN_ALL_SCRIPT "' '" + tempDir() + "/missing' 2>/dev/null").exitCode, 2);
}
