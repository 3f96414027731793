/*
 * Builds the folders and files that the registry tests search, all under the test's temporary
 * folder, and pins the three search lists through the process-wide configuration. Tests lay out
 * their folders and pin the lists before they first ask the registry for a library.
 */
#include "tests/framework/loading/RegistryFixture.h"

#include "framework/config/Config.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace orvane::test {

std::string makeFolder(const std::string& name)
{
    const std::string folder = tempDir() + "/" + name;
    // Creates missing parents and accepts a folder that already exists, so "work/sub" works with
    // or without "work".
    std::filesystem::create_directories(folder);
    return folder;
}

void copyLoadable(const std::string& folder, const std::string& fileName)
{
    // Without options, copy_file throws when the target exists, so each file name can be used once
    // per folder.
    std::filesystem::copy_file(LOAD_FIXTURE, folder + "/" + fileName);
}

void writeUnloadable(const std::string& folder, const std::string& fileName)
{
    writeFile(folder + "/" + fileName, "not a shared library\n");
}

void pinSearchLists(const std::string& ld, const std::string& tarnelLd, const std::string& tarnel)
{
    Tarnel::Config& config = Tarnel::Config::Instance();
    config.Insert("LD_LIBRARY_PATH", ld, true);
    config.Insert("TARNEL_LD_LIBRARY_PATH", tarnelLd, true);
    config.Insert("TARNEL_LIBRARY_PATH", tarnel, true);
}

void enterFolder(const std::string& folder)
{
    ASSERT_EQ(::chdir(folder.c_str()), 0) << folder;
}

std::string searchOnlyNewFolder()
{
    const std::string libs = makeFolder("libs");
    pinSearchLists("", "", libs);
    return libs;
}

}  // namespace orvane::test
