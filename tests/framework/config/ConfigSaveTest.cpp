/*
 * Checks what a configuration store puts out: its report text, the file it saves, and the text
 * that Update writes back from typed copies. A test usually fills a store with SetVar, Insert or
 * the Get calls, saves it under the temporary folder, then compares the bytes or parses them into
 * a second store. Save takes only names that have text, so a value changed through a Get reference
 * reaches a file only after Update. The tests on failure, links, pipes and killed saves look at
 * the directory as well as the content, because an old file must survive a write that does not
 * complete.
 */
#include "framework/config/Config.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Builds one report row. The max keeps resize from cutting text longer than 39 characters, so such
// text pushes the rest of the row to the right. For "x" and "1" the row is x, 38 spaces, two
// spaces, 1, 38 spaces and a newline.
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
    // A lookup of an unknown name stores its default as a typed copy, which is enough to put the
    // name in the report.
    store.GetInt("i", -4);
    store.GetDouble("r", 3.14159265);
    store.GetDouble(longName, 1e-5);
    store.GetString("s", "text");
    // Sections come as integers, reals, strings, then texts, each led by a separator and sorted by
    // name, so the n's precede "r". The 45-character name overflows its column, hence substr
    // borrows just the padded 39-character cell from line(). Reals show six significant digits:
    // 3.14159265 becomes 3.14159.
    EXPECT_EQ(store.Report(), kHeader + kSeparator + line("i", "-4") + kSeparator + longName + "  " +
                                  line("1e-05", "").substr(0, 39) + "\n" + line("r", "3.14159") + kSeparator +
                                  line("s", "text") + kSeparator + line("x", "1") + kFooter);
}

TEST(ConfigReport, DestructionPrintsItWhenAsked)
{
    // The switch is read from the shared instance, not from the store being destroyed, so it has
    // to be set there before the inner scope ends.
    Config::Instance().SetVar("Config.DumpAllVars = 0");
    testing::internal::CaptureStdout();
    { Config quiet; quiet.SetVar("x = 1"); }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    Config::Instance().SetVar("Config.DumpAllVars = 1");
    // Two stores die here but one report is expected: the empty store has nothing to list, even
    // with the switch on.
    testing::internal::CaptureStdout();
    { Config empty; }
    { Config one; one.SetVar("x = 1"); }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n\n" + kHeader + kSeparator + line("x", "1") + kFooter);
}

TEST(ConfigSave, WritesTextsInNameOrder)
{
    Config store;
    // Set in reverse so that the expected file proves sorting by name rather than by insertion.
    store.SetVar("b = 2");
    store.SetVar("a = 1");
    // Neither this integer nor the pointer below has text, so both must be missing from the file.
    store.GetInt("typedOnly", 5);
    int target = 0;
    store.GetPointer("pointerOnly", &target);
    std::string file = tempDir() + "/saved.cfg";
    ASSERT_TRUE(store.Save(file));
    EXPECT_EQ(readFile(file), "a = 1\nb = 2\n");
    // The second argument names entries to skip; one that the store does not hold is no error.
    ASSERT_TRUE(store.Save(file, {"a", "absent"}));
    EXPECT_EQ(readFile(file), "b = 2\n") << "names left out";
    ASSERT_TRUE(store.Save(file));

    Config back;
    ASSERT_TRUE(back.ParseFile(file));
    EXPECT_EQ(back.textTable["a"], "1");

    Config empty;
    // Saving nothing still succeeds and replaces the earlier content with an empty file.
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
    // Written as "name = 1", these would not come back under the same name. For example "a=b"
    // would split at its first '=' into the name "a" with the value "b = 1", and " lead" would
    // lose its blank to trimming.
    const std::string left[] = {"${!} touch x", "a$b", "a{b", "a}b", "a(b", "a)b", "a=b", "a?", "#a",
                                "a//b", "line\nbreak", "cr\r", " lead", "trail ", "echo x", "include",
                                "system rm", "if"};
    for (const auto& [name, value] : kept)
        store.Insert(name, value);
    for (const std::string& name : left)
        store.Insert(name, "1");
    // Here the values are at fault, not the names: a line break would end the assignment early,
    // and a trailing backslash would not stay a plain end of line.
    store.Insert("multi", "one\ntwo");
    store.Insert("joined", "C:\\");
    std::string file = tempDir() + "/filtered.cfg";
    testing::internal::CaptureStderr();
    // Leaving entries out is reported on stderr but does not make the save fail.
    ASSERT_TRUE(store.Save(file));
    const std::string err = testing::internal::GetCapturedStderr();
    for (const std::string& name : left)
        EXPECT_NE(err.find("Config::Save: \"" + name + "\" left out of \"" + file + "\""), std::string::npos)
            << name;
    EXPECT_NE(err.find("\"multi\" left out"), std::string::npos);
    EXPECT_NE(err.find("\"joined\" left out"), std::string::npos);
    size_t messages = 0;
    // Counting every message shows that no kept entry was reported too: 18 names and 2 values give
    // 20. Searching again from at + 1 steps past the match just found.
    for (size_t at = err.find("left out"); at != std::string::npos; at = err.find("left out", at + 1))
        ++messages;
    EXPECT_EQ(messages, std::size(left) + 2) << err;

    // Everything written reads back exactly, as the very same names.
    Config back;
    // Both streams are captured while parsing, so a written line that was taken for a command or
    // rejected with a message would show up.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(back.ParseFile(file));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Insert stored the reference unexpanded and Save wrote it that way; parsing replaces it with
    // the folder of the file being read.
    EXPECT_EQ(back.textTable["Dataset.VideoFile"], tempDir() + "/imageLists.txt");
    EXPECT_EQ(back.textTable["MainWindow.Title"], "a = b");
    EXPECT_EQ(back.textTable["my name"], "two words");
    EXPECT_EQ(back.textTable["Cam_1.Paraments"], "[1 2 3]");
    EXPECT_EQ(back.textTable["e"], "");
    EXPECT_EQ(back.textTable.size(), std::size(kept) + 3) << "and the three parsing names";
}

TEST(ConfigSave, EmptyNameFallsBackAndIsHandedBack)
{
    // The fallback name is relative, so the working directory decides where the file lands.
    ASSERT_EQ(::chdir(tempDir().c_str()), 0);
    Config store;
    store.SetVar("k = v");
    std::string name;
    ASSERT_TRUE(store.Save(name));
    EXPECT_EQ(name, "Default.cfg");
    EXPECT_EQ(readFile(tempDir() + "/Default.cfg"), "k = v\n");

    Config named;
    // With an empty argument, the store's own Config_File text is preferred to Default.cfg.
    named.SetVar("Config_File = other.cfg");
    // The previous Save filled in the name it used, so without this reset the call would simply
    // write Default.cfg again.
    name.clear();
    ASSERT_TRUE(named.Save(name));
    EXPECT_EQ(name, "other.cfg");
}

TEST(ConfigSave, FailureLeavesTheOldFile)
{
    Config store;
    store.SetVar("new = 1");
    // Missing parent folders are not created; the save returns false.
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

    // A disk that fills half-way through the write must not cut the old
    // file, nor report success.
    writeFile(file, "old = 1\n");
    // Each entry takes at least 61 bytes with its newline, so 200 of them exceed 12,000 bytes and
    // the 4096-byte limit strikes during the write.
    for (int i = 0; i < 200; ++i)
        store.SetVar("filler" + std::to_string(i) + " = " + std::string(50, 'x'));
    // The helper returns an optional: false means Save itself noticed the failure and returned,
    // while an empty result would mean that the process died.
    EXPECT_EQ(orvane::test::withFileSizeLimit(4096, [&] { return store.Save(file); }), false);
    EXPECT_EQ(readFile(file), "old = 1\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
        << "no temporary file is left behind";
}

TEST(ConfigSave, RefusesATargetThatIsNoRegularFile)
{
    Config store;
    store.SetVar("k = v");
    std::string pipe = tempDir() + "/settings.cfg";
    // A rename onto this path would succeed and destroy the pipe, so Save has to check the kind of
    // target first. The lstat below confirms that the pipe is still there.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(store.Save(pipe));
    struct stat info;
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced by a plain file";
    std::string folder = tempDir();
    EXPECT_FALSE(store.Save(folder));
}

TEST(ConfigSave, RemovesTheTemporariesOfASaveThatWasKilled)
{
    const std::string dir = tempDir() + "/killed";
    std::filesystem::create_directories(dir);
    std::string file = dir + "/settings.cfg";
    Config store;
    for (int i = 0; i < 200; ++i)
        store.SetVar("filler" + std::to_string(i) + " = " + std::string(50, 'x'));
    // Dies in the middle of its write, as under kill -9.
    EXPECT_EQ(orvane::test::withFileSizeLimit(
                  4096, [&] { return store.Save(file); }, orvane::test::PastTheLimit::ProcessDies),
              std::nullopt);
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "the killed save left nothing";
    // Files that only look alike, and the temporary of a live writer.
    for (const std::string other : {"settings.cfg.tmp", "settings.cfg.tmpx.1", "other.cfg.tmp1.0", "settings.cfg.tmp1.0"})
        writeFile(dir + "/" + other, "keep");

    // This save clears the leftover of the dead process. It must spare settings.cfg.tmp1.0, whose
    // number stands for a process that is still running, and names that match the pattern only in
    // part.
    ASSERT_TRUE(store.Save(file));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    // Directory iteration has no defined order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other.cfg.tmp1.0", "settings.cfg", "settings.cfg.tmp",
                                               "settings.cfg.tmp1.0", "settings.cfg.tmpx.1"}));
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
    // Renaming a temporary over the link would turn it into a plain file and leave kept.cfg stale,
    // so the write must go to the link's target. The argument is also an output, yet it must not
    // come back as the resolved path.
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
            // O_EXCL and the unlink at the end of each round force a new file every time, so its
            // mode reflects the umask in force at that moment.
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            ASSERT_GE(fd, 0);
            struct stat info;
            ASSERT_EQ(::fstat(fd, &info), 0);
            // 0666 under umask 022 gives 0644. A group or other write bit therefore means that the
            // umask was changed while this file was created.
            if (info.st_mode & 022)
                ++exposed;
            ::close(fd);
            ::unlink(probe.c_str());
        }
    });
    std::string file = tempDir() + "/new.cfg";
    // Removing the file first makes each save create it anew, so there are no old permissions to
    // copy and the mode has to follow the umask.
    for (int i = 0; i < 1000; ++i) {
        ::unlink(file.c_str());
        ASSERT_TRUE(store.Save(file));
    }
    // The flag ends the creator's loop; joining before the count is read ensures that its last
    // round is included.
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
    // The lookup returns a reference to the typed copy, so this changes the copy to 8 while the
    // text stays "5" until Update.
    store.GetInt("N", 0) = 8;
    store.SetVar("R = 1");
    store.GetDouble("R", 0) = 0.92;
    store.SetVar("M = 7.5");
    // Both copies come from "7.5": the integer is 7 and the real 7.5. Update must not mistake the
    // truncated 7 for a change and write it over the text.
    store.GetInt("M", 0);
    store.GetDouble("M", 0);
    store.SetVar("S = a");
    store.GetString("S", "") = "b";
    store.GetInt("typedOnly", 3);
    int target = 0;
    store.GetPointer("P", &target);
    // P has no text, but its pointer makes it exist, so Update gives it the text "4". typedOnly
    // exists in neither way and gets none.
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

// A value changed in place through the reference a lookup returned wins
// over the text and over the name's other copies.
TEST(ConfigUpdate, KeepsEveryValueChangedInPlace)
{
    Config store;
    store.SetVar("IntReal = 0");
    store.GetInt("IntReal", 0) = 1;
    // This copy is made from the unchanged text and holds 0, so it disagrees with the integer 1.
    // Update has to find which copy departs from the text and carry that value to the other.
    store.GetDouble("IntReal", 0);
    store.SetVar("IntString = 0");
    store.GetInt("IntString", 0) = 1;
    store.GetString("IntString", "");
    store.SetVar("RealString = 5");
    store.GetDouble("RealString", 0) = 7.25;
    store.GetString("RealString", "");
    store.SetVar("Untouched = abc");
    // "abc" reads as the integer 0, not as the default 3. That 0 must not replace the text.
    store.GetInt("Untouched", 3);
    store.GetString("Untouched", "");

    store.Update();
    EXPECT_EQ(store.GetInt("IntReal", 0), 1);
    EXPECT_EQ(store.GetDouble("IntReal", 0), 1.0);
    // The name also has a real copy, so the winning integer 1 is written in the real format with
    // twelve decimals.
    EXPECT_EQ(store.textTable["IntReal"], "1.000000000000");
    EXPECT_EQ(store.GetInt("IntString", 0), 1);
    EXPECT_EQ(store.GetString("IntString", ""), "1");
    EXPECT_EQ(store.GetDouble("RealString", 0), 7.25);
    EXPECT_EQ(store.GetString("RealString", ""), "7.250000000000");
    EXPECT_EQ(store.textTable["Untouched"], "abc") << "a copy the text cannot re-type is not taken as changed";
}

}  // namespace
