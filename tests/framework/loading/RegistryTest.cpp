#include "framework/config/Config.h"
#include "framework/loading/Registry.h"
#include "framework/loading/SharedLibrary.h"
#include "framework/config/ProgramPath.h"
#include "tests/framework/loading/RegistryFixture.h"
#include "tests/support/RelocatedRun.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace {

using Tarnel::Registry;
using namespace orvane::test;

// The registry searches once per process, so every case below runs in a
// process of its own (rerunAlone).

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

// The folder of the test program as the kernel started it.
std::string realProgramFolder()
{
    char self[4096] = {};
    EXPECT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string program = self;
    return program.substr(0, program.rfind('/'));
}

// The first argument as a start through a link or along PATH gives it:
// never where the program lies.
void setFirstArgument(const char* path)
{
    static std::string program;
    static char* argv[2];
    program = path;
    argv[0] = program.data();
    Tarnel::Config::Instance().GetPointer("argv") = argv;
}

TEST(Registry, ProgramFolderThenListsThenSystemFolders)
{
    if (rerunAlone())
        return;
    setFirstArgument("/opt/app/bin/orvane");
    // The configuration's value takes the place of the environment's.
    ::setenv("LD_LIBRARY_PATH", "/env/ld", 1);
    Tarnel::Config::Instance().Insert("LD_LIBRARY_PATH", "/cfg/ld::.", true);
    ::setenv("TARNEL_LD_LIBRARY_PATH", "/env/tld/:/env/shared", 1);
    ::setenv("TARNEL_LIBRARY_PATH", "/env/t2;;/env/t1;/env/shared", 1);

    // Listed order, each folder once; an empty entry (the loader's working
    // folder) counts for nothing, while "." named in a list is kept.
    EXPECT_EQ(searchOrder(), (std::vector<std::string>{realProgramFolder(), "/env/t2", "/env/t1", "/env/shared",
                                                       "/env/tld/", "/cfg/ld", ".", "/usr/lib/", "/usr/lib64/",
                                                       "/usr/local/lib/", "/usr/local/lib64/"}));
}

TEST(Registry, AnInstalledProgramFindsItsOwnLibraryFolder)
{
    if (rerunAlone())
        return;
    // bin/orvane with its libraries and the engine in lib/orvane, the
    // layout of an installed program, started through a link elsewhere.
    const std::string prefix = relocatedTree(tempDir() + "/prefix");
    const std::string bin = prefix + "/bin";
    const std::string libraries = bin + "/" + Tarnel::libraryFolderFromProgram();
    if (!runsRelocated()) {
        std::filesystem::create_directories(libraries);
        copyLoadable(libraries, "libOrvaneSDK.so");
        EXPECT_TRUE(runRelocated(bin + "/orvane", prefix));
        return;
    }
    setFirstArgument((tempDir() + "/links/orvane").c_str());
    pinSearchLists("", "", "");

    EXPECT_EQ(searchOrder(), (std::vector<std::string>{bin, libraries, "/usr/lib/", "/usr/lib64/", "/usr/local/lib/",
                                                       "/usr/local/lib64/"}));
    const auto engine = Registry::Get("libOrvaneSDK");
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->path(), libraries + "/libOrvaneSDK.so");
}

TEST(Registry, ProgramStartedByBareNameSearchesItsRealFolder)
{
    if (rerunAlone())
        return;
    // Started through PATH: never the root folder, which "orvane" has as
    // its folder part.
    setFirstArgument("orvane");
    pinSearchLists("", "", "");
    EXPECT_EQ(searchOrder(), (std::vector<std::string>{realProgramFolder(), "/usr/lib/", "/usr/lib64/",
                                                       "/usr/local/lib/", "/usr/local/lib64/"}));
}

TEST(Registry, WorkingFolderIsNeverSearched)
{
    if (rerunAlone())
        return;
    // A library dropped beside a project someone sent, in the folder the
    // program was started from, must not replace ours.
    const std::string here = makeFolder("work");
    const std::string libs = makeFolder("libs");
    pinSearchLists("", "", libs);
    enterFolder(here);
    copyLoadable(here, "libOrvaneVis_x.so");
    copyLoadable(here, "libtarnelDB_x.so");
    copyLoadable(here, "libtarnelDB_y.so");
    copyLoadable(libs, "libOrvaneVis_x.so");

    const auto visualizer = Registry::Get("libOrvaneVis_x");
    ASSERT_TRUE(visualizer);
    EXPECT_EQ(visualizer->path(), libs + "/libOrvaneVis_x.so");
    EXPECT_FALSE(Registry::Get("libtarnelDB_x"));
}

TEST(Registry, FirstLoadableCopyInSearchOrderWins)
{
    if (rerunAlone())
        return;
    const std::string a = makeFolder("a");
    const std::string b = makeFolder("b");
    const std::string c = makeFolder("c");
    const std::string d = makeFolder("d");
    pinSearchLists(a, "", d + ":" + b + ":" + c);
    for (const auto& folder : {d, b})
        writeUnloadable(folder, "libX.so");
    copyLoadable(c, "libX.so");
    copyLoadable(a, "libX.so");

    testing::internal::CaptureStderr();
    const auto library = Registry::Get("libX");
    const std::string errors = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(library);
    EXPECT_EQ(library->path(), c + "/libX.so");
    std::string expected;
    for (const std::string& path : std::vector<std::string>{d + "/libX.so", b + "/libX.so"})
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
    if (rerunAlone())
        return;
    const std::string libs = searchOnlyNewFolder();
    copyLoadable(libs, "libY.so.1.so");
    copyLoadable(libs, "libZ.so");

    const auto versioned = Registry::Get("libY.so.1");
    ASSERT_TRUE(versioned);
    EXPECT_EQ(versioned->path(), libs + "/libY.so.1.so");
    EXPECT_FALSE(Registry::Get("libZ.so.so"));
    EXPECT_TRUE(Registry::Get("libZ.so"));
}

TEST(Registry, FailedSearchIsRememberedForTheProcess)
{
    if (rerunAlone())
        return;
    const std::string libs = searchOnlyNewFolder();

    EXPECT_FALSE(Registry::Get(""));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Registry::Get("libLate"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the caller reports it

    copyLoadable(libs, "libLate.so");
    EXPECT_FALSE(Registry::Get("libLate"));
    EXPECT_FALSE(Registry::Get("libLate.so"));
}

TEST(Registry, NameWithAFolderIsRefusedAndAddsNoFolder)
{
    if (rerunAlone())
        return;
    // "MainWindow.Visualizer=sub/evil" beside a project someone sent, or a
    // folder named outright: neither is loaded, and neither folder joins the
    // search of the names that follow.
    const std::string libs = searchOnlyNewFolder();
    const std::string here = makeFolder("work");
    const std::string extra = makeFolder("extra");
    makeFolder("work/sub");
    enterFolder(here);
    copyLoadable(here + "/sub", "libOrvaneVis_evil.so");
    copyLoadable(here + "/sub", "libLater.so");
    copyLoadable(extra, "libP.so");
    copyLoadable(extra, "libQ.so");

    const struct {
        std::string name;
        std::string line;
    } refused[] = {
        {"sub/libOrvaneVis_evil", "Can't load library sub/libOrvaneVis_evil: a library name must not hold a folder\n"},
        {"./sub/libLater.so", "Can't load library ./sub/libLater.so: a library name must not hold a folder\n"},
        {extra + "/libP", "Can't load library " + extra + "/libP: a library name must not hold a folder\n"},
        {"sub\\libLater", "Can't load library sub\\libLater: a library name must not hold a folder\n"},
    };
    for (const auto& c : refused) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Registry::Get(c.name)) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    EXPECT_FALSE(Registry::Get("libLater"));
    EXPECT_FALSE(Registry::Get("libQ"));
    EXPECT_FALSE(Registry::Get("libOrvaneVis_evil"));
    const std::vector<std::string> folders = searchOrder();
    EXPECT_EQ(std::count(folders.begin(), folders.end(), libs), 1);
    for (const std::string& folder : folders)
        EXPECT_TRUE(folder != "sub" && folder != "./sub" && folder != extra) << folder;
}

}  // namespace
