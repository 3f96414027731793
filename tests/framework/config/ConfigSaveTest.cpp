#include "framework/config/Config.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Tarnel::Config;
using orvane::test::readFile;
using orvane::test::tempDir;
using orvane::test::writeFile;

const std::string kHeader =
    "================================== Config report ===============================\n"
    "NAME                                     VALUE                                \n";
const std::string kSeparator = std::string(78, '-') + "\n";
const std::string kFooter =
    "=============================== End of Config report ===========================\n\n";

std::string line(const std::string& name, const std::string& value)
{
    auto padded = [](std::string text) {
        text.resize(std::max<size_t>(text.size(), 39), ' ');
        return text;
    };
    return padded(name) + "  " + padded(value) + "\n";
}

TEST(ConfigReport, ListsTypedTablesOnlyWhenFilled)
{
    Config store;
    EXPECT_EQ(store.Report(), "");
    store.SetVar("x = 1");
    EXPECT_EQ(store.Report(), kHeader + kSeparator + line("x", "1") + kFooter);

    const std::string longName(45, 'n');
    store.GetInt("i", -4);
    store.GetDouble("r", 3.14159265);
    store.GetDouble(longName, 1e-5);
    store.GetString("s", "text");
    EXPECT_EQ(store.Report(), kHeader + kSeparator + line("i", "-4") + kSeparator + longName + "  " +
                                  line("1e-05", "").substr(0, 39) + "\n" + line("r", "3.14159") + kSeparator +
                                  line("s", "text") + kSeparator + line("x", "1") + kFooter);
}

TEST(ConfigReport, DestructionPrintsItWhenAsked)
{
    Config::Instance().SetVar("Config.DumpAllVars = 0");
    testing::internal::CaptureStdout();
    { Config quiet; quiet.SetVar("x = 1"); }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    Config::Instance().SetVar("Config.DumpAllVars = 1");
    testing::internal::CaptureStdout();
    { Config empty; }
    { Config one; one.SetVar("x = 1"); }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n\n" + kHeader + kSeparator + line("x", "1") + kFooter);
}

TEST(ConfigSave, WritesTextsInNameOrder)
{
    Config store;
    store.SetVar("b = 2");
    store.SetVar("a = 1");
    store.GetInt("typedOnly", 5);
    int target = 0;
    store.GetPointer("pointerOnly", &target);
    std::string file = tempDir() + "/saved.cfg";
    ASSERT_TRUE(store.Save(file));
    EXPECT_EQ(readFile(file), "a = 1\nb = 2\n");

    Config back;
    ASSERT_TRUE(back.ParseFile(file));
    EXPECT_EQ(back.textTable["a"], "1");

    Config empty;
    ASSERT_TRUE(empty.Save(file));
    EXPECT_EQ(readFile(file), "");
}

TEST(ConfigSave, KeepsOnlyEntriesThatReadBackAsTheSameAssignment)
{
    Config store;
    const std::pair<std::string, std::string> kept[] = {
        {"Dataset.VideoFile", "$(Config.ParsingPath)/imageLists.txt"},  // values keep references
        {"MainWindow.Title", "a = b"},
        {"my name", "two words"},
        {"Cam_1.Paraments", "[1 2 3]"},
        {"e", ""},
    };
    const std::string left[] = {"${!} touch x", "a$b", "a{b", "a}b", "a(b", "a)b", "a=b", "a?", "#a",
                                "a//b", "line\nbreak", "cr\r", " lead", "trail ", "echo x", "include",
                                "system rm", "if"};
    for (const auto& [name, value] : kept)
        store.Insert(name, value);
    for (const std::string& name : left)
        store.Insert(name, "1");
    store.Insert("multi", "one\ntwo");
    store.Insert("joined", "C:\\");
    std::string file = tempDir() + "/filtered.cfg";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store.Save(file));
    const std::string err = testing::internal::GetCapturedStderr();
    for (const std::string& name : left)
        EXPECT_NE(err.find("Config::Save: \"" + name + "\" left out of \"" + file + "\""), std::string::npos)
            << name;
    EXPECT_NE(err.find("\"multi\" left out"), std::string::npos);
    EXPECT_NE(err.find("\"joined\" left out"), std::string::npos);
    size_t messages = 0;
    for (size_t at = err.find("left out"); at != std::string::npos; at = err.find("left out", at + 1))
        ++messages;
    EXPECT_EQ(messages, std::size(left) + 2) << err;

    // Everything written reads back exactly, as the very same names.
    Config back;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(back.ParseFile(file));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(back.textTable["Dataset.VideoFile"], tempDir() + "/imageLists.txt");
    EXPECT_EQ(back.textTable["MainWindow.Title"], "a = b");
    EXPECT_EQ(back.textTable["my name"], "two words");
    EXPECT_EQ(back.textTable["Cam_1.Paraments"], "[1 2 3]");
    EXPECT_EQ(back.textTable["e"], "");
    EXPECT_EQ(back.textTable.size(), std::size(kept) + 3) << "and the three parsing names";
}

TEST(ConfigSave, EmptyNameFallsBackAndIsHandedBack)
{
    ASSERT_EQ(::chdir(tempDir().c_str()), 0);
    Config store;
    store.SetVar("k = v");
    std::string name;
    ASSERT_TRUE(store.Save(name));
    EXPECT_EQ(name, "Default.cfg");
    EXPECT_EQ(readFile(tempDir() + "/Default.cfg"), "k = v\n");

    Config named;
    named.SetVar("Config_File = other.cfg");
    name.clear();
    ASSERT_TRUE(named.Save(name));
    EXPECT_EQ(name, "other.cfg");
}

TEST(ConfigSave, FailureLeavesTheOldFile)
{
    Config store;
    store.SetVar("new = 1");
    std::string missingFolder = tempDir() + "/no/such/folder.cfg";
    EXPECT_FALSE(store.Save(missingFolder));

    const std::string dir = tempDir() + "/locked";
    std::filesystem::create_directories(dir);
    std::string file = dir + "/settings.cfg";
    writeFile(file, "old = 1\n");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(store.Save(file));
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";

    // A write that fails half-way (here: the file size limit) must not
    // cut the old file.
    writeFile(file, "old = 1\n");
    for (int i = 0; i < 200; ++i)
        store.SetVar("filler" + std::to_string(i) + " = " + std::string(50, 'x'));
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit small = {4096, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_FALSE(store.Save(file));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(readFile(file), "old = 1\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
        << "no temporary file is left behind";
}

TEST(ConfigSave, WritesThroughALinkedFile)
{
    // Settings files are often links into a folder of kept configuration.
    const std::string kept = tempDir() + "/kept.cfg";
    writeFile(kept, "old = 1\n");
    std::string link = tempDir() + "/settings.cfg";
    ASSERT_EQ(::symlink(kept.c_str(), link.c_str()), 0);
    Config store;
    store.SetVar("new = 2");
    ASSERT_TRUE(store.Save(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(kept), "new = 2\n");
    EXPECT_EQ(link, tempDir() + "/settings.cfg") << "the caller's name is kept";
}

TEST(ConfigSave, LeavesTheUmaskOfOtherThreadsAlone)
{
    // Files that other threads create while settings are saved must get the
    // process's umask, never a world-writable mode.
    ::umask(022);
    Config store;
    store.SetVar("k = v");
    const std::string probe = tempDir() + "/probe";
    std::atomic<bool> saving{true};
    std::atomic<int> exposed{0};
    std::thread creator([&] {
        while (saving) {
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            ASSERT_GE(fd, 0);
            struct stat info;
            ASSERT_EQ(::fstat(fd, &info), 0);
            if (info.st_mode & 022)
                ++exposed;
            ::close(fd);
            ::unlink(probe.c_str());
        }
    });
    std::string file = tempDir() + "/new.cfg";
    for (int i = 0; i < 1000; ++i) {
        ::unlink(file.c_str());
        ASSERT_TRUE(store.Save(file));
    }
    saving = false;
    creator.join();
    EXPECT_EQ(exposed, 0);
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(ConfigUpdate, WritesTypedCopiesBackAsText)
{
    Config store;
    store.SetVar("N = 5");
    store.GetInt("N", 0) = 8;
    store.SetVar("R = 1");
    store.GetDouble("R", 0) = 0.92;
    store.SetVar("M = 7.5");
    store.GetInt("M", 0);
    store.GetDouble("M", 0);
    store.SetVar("S = a");
    store.GetString("S", "") = "b";
    store.GetInt("typedOnly", 3);
    int target = 0;
    store.GetPointer("P", &target);
    store.GetInt("P", 4);

    store.Update();
    EXPECT_EQ(store.textTable["N"], "8");
    EXPECT_EQ(store.textTable["R"], "0.920000000000");
    EXPECT_EQ(store.textTable["M"], "7.500000000000") << "the real value survives";
    EXPECT_EQ(store.GetInt("M", 0), 7);
    EXPECT_EQ(store.GetDouble("M", 0), 7.5);
    EXPECT_EQ(store.textTable["S"], "b");
    EXPECT_EQ(store.textTable["P"], "4");
    EXPECT_FALSE(store.Exist("typedOnly"));
    std::string file = tempDir() + "/updated.cfg";
    ASSERT_TRUE(store.Save(file));
    EXPECT_EQ(readFile(file).find("typedOnly"), std::string::npos);
}

}  // namespace
