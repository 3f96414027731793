#pragma once
// Helpers shared by the test programs. main() (test_main.cpp) gives every
// test process its own HOME and TMPDIR folder and TZ=UTC before any test runs.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace orvane::test {

// The fresh folder that HOME and TMPDIR point at for this process.
const std::string& tempDir();

// A folder of the running test case's own below tempDir(), made when
// missing: under CTest every case has a process of its own, but a program
// run as a whole runs its cases one after the other in one process.
std::string caseDir();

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
// Set once by main() before any test runs.
std::string& tempDirStorage();
}

}  // namespace orvane::test
