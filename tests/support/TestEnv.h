#pragma once
// Helpers shared by the test programs. main() (test_main.cpp) gives every
// test process its own HOME and TMPDIR folder and TZ=UTC before any test runs.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_TEST_ASAN 1
#endif
#endif
#ifndef ORVANE_TEST_ASAN
#define ORVANE_TEST_ASAN 0
#endif

namespace orvane::test {

// AddressSanitizer keeps freed blocks in a quarantine (up to 256 MiB) before
// it reuses them, so a process's resident memory and its peak include them.
inline constexpr bool kSanitizerKeepsFreedMemory = ORVANE_TEST_ASAN;
inline constexpr long kFreedMemoryKeptKiB = kSanitizerKeepsFreedMemory ? 256L * 1024 : 0;

// The fresh folder that HOME and TMPDIR point at for the running test case
// (for the process outside the cases): under CTest every case has a process
// of its own, and a program run as a whole gives each case a folder of its
// own all the same.
const std::string& tempDir();

// A folder of the running test case's own below tempDir(), made when
// missing.
std::string caseDir();

// For a case about what a process does the first time it uses a
// process-wide singleton (the library registry, a first lookup that fixes a
// setting): such a case needs a process of its own, as CTest gives every
// case. When the running case is not the first of its process, it is run
// again, alone, in a new process of this program, its outcome becomes this
// case's, and the answer is true: the caller returns at once. False when
// this process is the case's own: the caller goes on.
bool rerunAlone();

// A program whose cases leave behind what no case can take back (the main
// window registers commands for the rest of its process) is made with
// orvane_add_gtest(... CASE_PER_PROCESS) (tests/support/CasePerProcess.cpp):
// run whole, it runs each selected case in a process of its own, in its own
// order or shuffled, as CTest does.

// Writes (replacing) a file with the given bytes; fails the test on error.
void writeFile(const std::string& path, const std::string& bytes);

// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output only
};

// Runs a shell command and collects its standard output.
CommandResult runCommand(const std::string& command);

// True when a program of that name is on the PATH.
bool haveProgram(const std::string& name);

// Builds a German locale (decimal comma) into the test folder with localedef
// and makes it the process locale, for C and C++ alike. False when it cannot
// be made; the caller then skips with a message.
bool useDecimalCommaLocale();

enum class PastTheLimit {
    WriteFails,   // SIGXFSZ ignored: the write fails, as on a full disk
    ProcessDies,  // SIGXFSZ kills the process in the middle of its write
};

// Runs `work` in a child process whose files cannot grow past `bytes`; the
// test process itself stays unlimited. The child's answer; empty when it
// did not exit normally (a crash, a signal).
std::optional<bool> withFileSizeLimit(std::size_t bytes, const std::function<bool()>& work,
                                      PastTheLimit past = PastTheLimit::WriteFails);

namespace detail {
// Set by main() before any test runs, and for each case by FolderPerCase.
std::string& tempDirStorage();

// Points tempDir(), HOME and TMPDIR at a fresh folder below the process's
// own at the start of every case, and back at the process's own after it.
// The folders stay until the process ends: threads a case left behind may
// still write there.
class FolderPerCase : public ::testing::EmptyTestEventListener {
public:
    explicit FolderPerCase(std::string processDir);
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;
    // Cases started in this process so far, the running one included.
    static int started();
    // main() keeps the environment before the first case (which a case may
    // change and a case run again alone must not inherit).
    static void keepStartEnvironment();
    // That environment, null-terminated.
    static std::vector<char*> startEnvironment();

private:
    void useFolder(const std::string& dir);

    std::string processDir_;
};

// main() of a program with orvaneCasePerProcess: runs each case the
// filter selects in a process of its own; 0 when all pass.
int runEachCaseAlone(const char* program);
// Set in the processes runEachCaseAlone starts.
bool isCaseAlone();
}

}  // namespace orvane::test
