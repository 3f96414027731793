// Feeds arbitrary bytes to the configuration language as a script read into a
// private store, as a project file or a calibration file from someone else
// would be. Such a parse must never start a shell command.

#include "framework/commands/Commands.h"
#include "framework/config/Config.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void guardShell(void*, std::string, std::string)
{
    // Every registered "system" callback runs; if the built-in one were not
    // refused, the shell could have run already, so this alarm is enough.
    if (Tarnel::Config::Instance().intTable.Exist("System.Result")) {
        std::fprintf(stderr, "system ran from a private store\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Keep the fuzzer's own output readable: stdout gets the scripts' echoes.
    std::freopen("/dev/null", "w", stdout);
    Tarnel::Commands::Instance().RegisterCommand("system", &guardShell, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tarnel::Config store;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    store.ParseStream(in);
    return 0;
}
