#include "framework/config/Config.h"
#include "framework/config/OptionalFile.h"
#include "framework/config/ProgramPath.h"
#include "framework/util/InputFile.h"
#include "framework/util/Paths.h"

#include <cstdio>
#include <cstdlib>

namespace Tarnel {

namespace {

void assignArguments(Config& store, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        store.SetVar(argv[i]);
}

}  // namespace

bool Config::ParseMain(int argc, char** argv)
{
    intTable.Get("argc") = argc;
    GetPointer("argv", nullptr) = argv;
    // Before the file, so that its references and "?=" assignments see the
    // command line; after it again, so that the command line wins.
    assignArguments(*this, argc, argv);

    const std::string program = argc > 0 && argv[0] ? argv[0] : "";
    Insert("argv0", program);
    Insert("ProgramPath", getFolderPath(program));
    Insert("ProgramName", getFileName(program));

    // Beside the program, never in the working folder: the files there may
    // have come with a project someone sent, and this parse may run commands.
    const std::string own = programPath();
    std::string candidate;
    if (!own.empty())
        candidate = InputFile(own + ".cfg").isOpen() ? own + ".cfg" : getFolderPath(own) + "/Default.cfg";
    const std::string file = GetString("conf", candidate);
    // Named on the command line or in the environment, the file is wanted;
    // the program's own is optional, and most installations have none.
    const bool named = Text("conf").has_value() || std::getenv("conf");

    bool parsed = false;
    if (named || !isAbsentFile(file)) {
        const std::string announcement = "Parsing file: " + file + " ....\n";
        std::fwrite(announcement.data(), 1, announcement.size(), stdout);
        std::fflush(stdout);
        parsed = ParseFile(file);
    }
    assignArguments(*this, argc, argv);
    return parsed;
}

}  // namespace Tarnel
