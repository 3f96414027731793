#pragma once
// Runs the running test case again in a copy of its test program placed
// elsewhere, for code that finds things from the program's own folder: that
// folder is taken from the file the kernel started, which neither the
// arguments nor a link can move.
//
//     TEST(Suite, Case)
//     {
//         const std::string tree = relocatedTree(tempDir() + "/tree");
//         if (!runsRelocated()) {
//             ...make the tree...
//             EXPECT_TRUE(runRelocated(tree + "/bin/orvane", tree));
//             return;
//         }
//         ...the checks, in the copy...
//     }

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace orvane::test {

namespace detail {
inline const char* const kRelocatedTree = "ORVANE_TEST_RELOCATED_TREE";
}

// True in the copy that runRelocated() started.
inline bool runsRelocated()
{
    return std::getenv(detail::kRelocatedTree) != nullptr;
}

// The folder the test works in: `own` in the test program as started, the
// one handed to the copy in the copy (which has a temporary folder of its
// own).
inline std::string relocatedTree(const std::string& own)
{
    const char* handed = std::getenv(detail::kRelocatedTree);
    return handed ? std::string(handed) : own;
}

// Copies this test program to `program` and runs the running test case
// there, handing `tree` over; its output becomes part of this test's. True
// when the case ran and passed in the copy.
inline bool runRelocated(const std::string& program, const std::string& tree)
{
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(program).parent_path());
    fs::copy_file("/proc/self/exe", program, fs::copy_options::overwrite_existing);
    fs::permissions(program, fs::perms::owner_all);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    const CommandResult result = runCommand(std::string(detail::kRelocatedTree) + "='" + tree + "' '" + program +
                                            "' --gtest_filter='" + filter + "' 2>&1");
    std::cout << "--- the copy at " << program << ":\n" << result.output << "---\n";
    return result.exitCode == 0 && result.output.find("[  PASSED  ] 1 test") != std::string::npos;
}

// For a case that needs its program away from what lies beside it in the
// build (the engine stand-in): in the test program as started, runs the case
// in a copy in a folder of its own, checks that it passed there and returns
// true, and the case returns; in the copy, false, and the case goes on.
//
//     if (ranAlone())
//         return;
inline bool ranAlone()
{
    if (runsRelocated())
        return false;
    const std::string name = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_TRUE(runRelocated(tempDir() + "/alone/" + name, tempDir()));
    return true;
}

}  // namespace orvane::test
