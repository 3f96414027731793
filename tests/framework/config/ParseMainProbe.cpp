// Started by the start-up tests as a child process: parses its own command
// line into the process-wide store and prints what the store then holds.

#include "framework/config/Config.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Tarnel::Config& config = Tarnel::Config::Instance();
    const bool parsed = config.ParseMain(argc, argv);
    std::printf("result=%d\n", parsed ? 1 : 0);
    std::printf("argc=%d argvSame=%d\n", config.GetInt("argc", -1), config.GetPointer("argv") == argv);
    for (const char* name : {"argv0", "ProgramPath", "ProgramName", "a", "b", "seenA", "seenB", "fromFile"}) {
        const bool known = config.Exist(name);
        std::printf("%s=%s\n", name, known ? config.textTable[name].c_str() : "<none>");
    }
    std::printf("conf=%s\n", config.GetString("conf", "<unset>").c_str());
    return 0;
}
