/*
 * Gives each test case a folder of its own and offers the tools cases share: reading and writing
 * files, running commands, capping file sizes, switching locale. A listener moves one stored
 * folder path, along with HOME and TMPDIR, as cases start and end, and the helpers that need a
 * place to write read that path. Cases that cannot share a process are run by starting the program
 * again with a filter naming one case. Those children get the environment captured by
 * keepStartEnvironment(), so it has to be called before the first case changes anything.
 */
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <random>
#include <sstream>
#include <csignal>
#include <stdexcept>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvane::test {

namespace detail {
std::string& tempDirStorage()
{
    static std::string dir;
    return dir;
}

namespace {
int casesStarted = 0;
// The environment before the first case, which a case may change (and a
// case run again alone must not inherit).
std::vector<std::string> environmentAtStart;
}  // namespace

FolderPerCase::FolderPerCase(std::string processDir) : processDir_(std::move(processDir)) {}

// Copies the strings instead of keeping the pointers, because later setenv calls may replace what
// environ points to.
void FolderPerCase::keepStartEnvironment()
{
    environmentAtStart.clear();
    for (char** entry = environ; *entry; ++entry)
        environmentAtStart.emplace_back(*entry);
}

// The pointers lead into the stored strings, so they hold only until keepStartEnvironment() runs
// again. The closing null is the end mark that posix_spawn expects.
std::vector<char*> FolderPerCase::startEnvironment()
{
    std::vector<char*> entries;
    for (std::string& entry : environmentAtStart)
        entries.push_back(entry.data());
    entries.push_back(nullptr);
    return entries;
}

int FolderPerCase::started()
{
    return casesStarted;
}

// The count is raised first, so the first case works in "<processDir>/1". rerunAlone() relies on
// the same count.
void FolderPerCase::OnTestStart(const ::testing::TestInfo&)
{
    const std::string dir = processDir_ + "/" + std::to_string(++casesStarted);
    std::filesystem::create_directories(dir);
    useFolder(dir);
}

void FolderPerCase::OnTestEnd(const ::testing::TestInfo&)
{
    useFolder(processDir_);
}

void FolderPerCase::useFolder(const std::string& dir)
{
    tempDirStorage() = dir;
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("TMPDIR", dir.c_str(), 1);
}
}  // namespace detail

// The reference is to the shared storage, so its text changes when a case starts or ends; copy it
// to keep a folder's path.
const std::string& tempDir()
{
    return detail::tempDirStorage();
}

std::string caseDir()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-cases";
    // Parameterised names hold slashes, which would make nested folders:
    // "Coordinates/Suite.Case/GPS" becomes "case-Coordinates.Suite.Case.GPS".
    for (char& c : name) {
        if (c == '/')
            c = '.';
    }
    const std::string dir = tempDir() + "/case-" + name;
    std::filesystem::create_directories(dir);
    return dir;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out.good()) << "cannot create " << path;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a write that fails only then is still caught by the
    // check below. A failed ASSERT leaves just this function; the caller goes on.
    out.close();
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The limit is set in a forked child because a lowered hard limit cannot generally be raised
// again. The child's exit status carries the answer: 1 for true, 0 for false, 2 when the limit
// could not be set. That last one, or death by a signal, gives nullopt. Whatever the work changes
// in memory is lost with the child.
std::optional<bool> withFileSizeLimit(std::size_t bytes, const std::function<bool()>& work, PastTheLimit past)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG and the work sees it; by
        // default the signal kills the child.
        std::signal(SIGXFSZ, past == PastTheLimit::WriteFails ? SIG_IGN : SIG_DFL);
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        ::_exit(work() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

namespace {

const char* const kCaseAlone = "ORVANE_TEST_CASE_ALONE";

std::string ownPath()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// Starts this program again with the arguments, in the environment it was
// started in (plus `extra`), and waits for it; its exit status, -1 when it
// did not exit.
int runAgain(std::vector<std::string> arguments, const std::string& extra = std::string())
{
    std::string program = ownPath();
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> environment = detail::FolderPerCase::startEnvironment();
    std::string added = extra;
    // Goes in before the closing null, since entries after it would not be seen. The string must
    // outlive the spawn call, as only its pointer is stored.
    if (!added.empty())
        environment.insert(environment.end() - 1, added.data());
    std::fflush(nullptr);
    pid_t child = -1;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environment.data()) != 0)
        return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

namespace detail {

bool isCaseAlone()
{
    return std::getenv(kCaseAlone) != nullptr;
}

// Asks the program for its case list under the current filter, then starts it once per case with
// the marker that isCaseAlone() looks for. A child that cannot be started or dies by a signal
// counts as failed too.
int runEachCaseAlone(const char* program)
{
    const std::string filter = GTEST_FLAG_GET(filter);
    const std::string listing = runCommand("'" + std::string(program) + "' --gtest_list_tests '--gtest_filter=" +
                                           filter + "' 2>/dev/null").output;
    std::vector<std::string> cases;
    std::string suite;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        // Suite lines start at the margin and end in a dot, case lines are indented, and either
        // may carry a "#" remark. "Suite/0.  # TypeParam = int" followed by "  Case" gives
        // "Suite/0.Case".
        const std::string word = line.substr(line.find_first_not_of(' '));
        const std::string name = word.substr(0, word.find_first_of(" #"));
        if (line[0] != ' ')
            suite = name;
        else
            cases.push_back(suite + name);
    }
    // Each child runs a single case, so shuffling has to happen here. Seed 0 draws a random one;
    // any other repeats its order.
    if (GTEST_FLAG_GET(shuffle)) {
        const int seed = GTEST_FLAG_GET(random_seed);
        std::mt19937 order(seed != 0 ? unsigned(seed) : unsigned(std::random_device()()));
        std::shuffle(cases.begin(), cases.end(), order);
    }
    std::printf("Each case runs in a process of its own: the program's window outlives its case.\n");
    std::vector<std::string> failed;
    for (const std::string& name : cases) {
        if (runAgain({"--gtest_brief=1", "--gtest_filter=" + name}, std::string(kCaseAlone) + "=1") != 0)
            failed.push_back(name);
    }
    for (const std::string& name : failed)
        std::printf("[  FAILED  ] %s\n", name.c_str());
    std::printf("%zu passed, %zu failed\n", cases.size() - failed.size(), failed.size());
    return failed.empty() ? 0 : 1;
}

}  // namespace detail

// False means the case is the first in this process and should go on; true means it has been run
// elsewhere and should return. The child's filter picks this one case, so its count is 1 there and
// it does not start another.
bool rerunAlone()
{
    if (detail::FolderPerCase::started() <= 1)
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const int status =
        runAgain({std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
    EXPECT_EQ(status, 0) << "the case failed in a process of its own; its output is above";
    return true;
}

CommandResult runCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t got;
    // Reads to the end before pclose, so a command with much output is not stuck on a full pipe.
    // Standard error is captured only if the command redirects it.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, got);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool haveProgram(const std::string& name)
{
    return runCommand("command -v '" + name + "' >/dev/null 2>&1").exitCode == 0;
}

// The locale is changed for the whole process and not put back here, and LOCPATH stays set even
// when a later step fails.
bool useDecimalCommaLocale()
{
    const std::string dir = tempDir() + "/locales";
    const auto built = runCommand("mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir
                                  + "/de_DE.UTF-8' >/dev/null 2>&1");
    if (built.exitCode != 0)
        return false;
    ::setenv("LOCPATH", dir.c_str(), 1);
    // glibc keeps a copy of LOCPATH from loading a locale by name for good;
    // that is no leak of ours, so LeakSanitizer is told to look away.
#ifdef __SANITIZE_ADDRESS__
    __lsan::ScopedDisabler loadingLocale;
#endif
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return false;
    // setlocale covers the C functions; C++ streams take the global std::locale when they are
    // built. Its constructor throws when the name cannot be loaded.
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        return false;
    }
    return std::string(std::localeconv()->decimal_point) == ",";
}

}  // namespace orvane::test
