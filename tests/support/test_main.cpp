// Entry of every test program: isolates the process in a fresh folder so no
// test writes outside it, and pins the time zone and the Qt platform. Each
// case gets a fresh folder of its own below it, so a program run whole
// meets no files of the cases before.

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

// Defined by the programs whose cases each need a process of their own.
extern "C" const bool orvaneCasePerProcess __attribute__((weak));

int main(int argc, char** argv)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/orvane-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    orvane::test::detail::tempDirStorage() = pattern;
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("TMPDIR", pattern.c_str(), 1);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    orvane::test::detail::FolderPerCase::keepStartEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    // CTest names one case exactly: that needs no process of its own again.
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool oneCase = filter.find_first_of("*?:-") == std::string::npos;
    if (&orvaneCasePerProcess != nullptr && orvaneCasePerProcess && !oneCase && !GTEST_FLAG_GET(list_tests) &&
        !orvane::test::detail::isCaseAlone()) {
        const int rc = orvane::test::detail::runEachCaseAlone(argv[0]);
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
        return rc;
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new orvane::test::detail::FolderPerCase(pattern));
    const int rc = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return rc;
}
