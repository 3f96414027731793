#include "framework/config/Config.h"
#include "framework/loading/Registry.h"
#include "framework/loading/SharedLibrary.h"
#include "tests/framework/loading/RegistryFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <vector>

namespace {

using Tarnel::Registry;
using namespace orvane::test;

std::vector<std::string> searchOrder()
{
    const auto folders = Registry::Instance().folders();
    return {folders.begin(), folders.end()};
}

// What the loader itself says about a file it refuses.
std::string loaderError(const std::string& path)
{
    EXPECT_EQ(::dlopen(path.c_str(), RTLD_LAZY), nullptr) << path;
    const char* error = ::dlerror();
    return error ? error : "";
}

void setProgramPath(const char* path)
{
    static std::string program;
    static char* argv[2];
    program = path;
    argv[0] = program.data();
    Tarnel::Config::Instance().GetPointer("argv") = argv;
}

TEST(Registry, FoldersAreSearchedInByteOrder)
{
    setProgramPath("/opt/app/bin/orvane");
    // The configuration's value takes the place of the environment's.
    ::setenv("LD_LIBRARY_PATH", "/env/ld", 1);
    Tarnel::Config::Instance().Insert("LD_LIBRARY_PATH", "/cfg/ld", true);
    ::setenv("TARNEL_LD_LIBRARY_PATH", "/env/tld/:/env/shared", 1);
    ::setenv("TARNEL_LIBRARY_PATH", "/env/t2;/env/t1;/env/shared", 1);

    EXPECT_EQ(searchOrder(), (std::vector<std::string>{
                                 ".", "/cfg/ld", "/env/shared", "/env/t1", "/env/t2", "/env/tld/",
                                 "/opt/app/bin", "/usr/lib/", "/usr/lib64/", "/usr/local/lib/",
                                 "/usr/local/lib64/"}));
}

TEST(Registry, ProgramStartedByBareNameAddsTheEmptyFolder)
{
    setProgramPath("orvane");
    pinSearchLists("", "", "");
    // The empty folder makes paths like "/libX.so".
    EXPECT_EQ(searchOrder(), (std::vector<std::string>{"", ".", "/usr/lib/", "/usr/lib64/",
                                                       "/usr/local/lib/", "/usr/local/lib64/"}));
}

TEST(Registry, FirstLoadableCopyInSearchOrderWins)
{
    const std::string here = makeFolder("work");
    const std::string a = makeFolder("a");
    const std::string b = makeFolder("b");
    const std::string program = makeFolder("prog");
    setProgramPath((program + "/orvane").c_str());
    pinSearchLists("", "", b + ":" + a);  // listed b first, searched a first
    enterFolder(here);
    for (const auto& folder : {here, a, b})
        writeUnloadable(folder, "libX.so");
    copyLoadable(program, "libX.so");

    testing::internal::CaptureStderr();
    const auto library = Registry::Get("libX");
    const std::string errors = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(library);
    EXPECT_EQ(library->path(), program + "/libX.so");
    std::string expected;
    for (const std::string& path : std::vector<std::string>{"./libX.so", a + "/libX.so", b + "/libX.so"})
        expected += "Can't open file " + path + " since " + loaderError(path) + "\n";
    EXPECT_EQ(errors, expected);

    using Answer = int (*)();
    const auto answer = reinterpret_cast<Answer>(library->getSymbol("loadFixtureAnswer"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library->getSymbol("noSuchEntry"), nullptr);

    // Both spellings are one cache entry: no second search, no second load.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Registry::Get("libX.so"), library);
    EXPECT_EQ(Registry::Get("libX"), library);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Registry, NameGainsSoUnlessItEndsInIt)
{
    const std::string here = enterBareSearch();
    copyLoadable(here, "libY.so.1.so");
    copyLoadable(here, "libZ.so");

    const auto versioned = Registry::Get("libY.so.1");
    ASSERT_TRUE(versioned);
    EXPECT_EQ(versioned->path(), "./libY.so.1.so");
    EXPECT_FALSE(Registry::Get("libZ.so.so"));
    EXPECT_TRUE(Registry::Get("libZ.so"));
}

TEST(Registry, FailedSearchIsRememberedForTheProcess)
{
    const std::string here = enterBareSearch();

    EXPECT_FALSE(Registry::Get(""));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Registry::Get("libLate"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the caller reports it

    copyLoadable(here, "libLate.so");
    EXPECT_FALSE(Registry::Get("libLate"));
    EXPECT_FALSE(Registry::Get("libLate.so"));
}

TEST(Registry, NameWithFolderAddsThatFolderForLaterSearches)
{
    enterBareSearch();
    const std::string extra = makeFolder("extra");
    copyLoadable(extra, "libP.so");
    copyLoadable(extra, "libQ.so");

    const auto p = Registry::Get(extra + "/libP");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->path(), extra + "/libP.so");
    EXPECT_EQ(Registry::Get("libP"), p);  // cached by file name

    const auto q = Registry::Get("libQ");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->path(), extra + "/libQ.so");
}

}  // namespace
