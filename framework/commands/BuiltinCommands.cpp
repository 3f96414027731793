/*
 * Carries out the built-in commands on a configuration store. BuiltinCommand picks the store, then
 * goes by the command name: a file is run into it, text is printed, or a typed lookup is written
 * back as text. SystemCommand runs a shell line when the current parse allows it.
 */
#include "framework/commands/Commands.h"

#include "framework/config/Config.h"
#include "framework/config/Diagnostics.h"
#include "framework/config/ParseScope.h"

#include <cstdio>
#include <cstdlib>

namespace Tarnel {

void Commands::BuiltinCommand(void* object, std::string command, std::string parameters)
{
    // A private parse reads and writes only its own store, includes too.
    Config& store = ParseScope::inPrivateParse() ? ParseScope::currentStore() : *static_cast<Config*>(object);
    if (command == "include" || command == "parse") {
        store.ParseFile(parameters);
    } else if (command == "echo") {
        parameters += '\n';
        // Written by length, not as a format, so percent signs in the text print as they are.
        std::fwrite(parameters.data(), 1, parameters.size(), stdout);
        std::fflush(stdout);
    } else if (command == "GetString") {
        // Makes a typed value or an environment variable visible to references,
        // which read text only.
        store.Insert(parameters, std::string(store.GetString(parameters, std::string())));
    } else if (command == "GetInt") {
        // A name with neither text nor a typed copy gets the default 0 here, and from then on has
        // text.
        store.Insert(parameters, IntToText(store.GetInt(parameters, 0)));
    } else if (command == "GetDouble") {
        store.Insert(parameters, RealToText(store.GetDouble(parameters, 0.0), 12));
    }
}

void Commands::SystemCommand(void*, std::string, std::string parameters)
{
    if (!ParseScope::systemAllowed()) {
        WriteError("Refused \"system " + parameters +
                   "\": shell commands run only from the program's own configuration.\n");
        return;
    }
    const int status = std::system(parameters.c_str());
    Config::Instance().intTable.Set("System.Result", status);
}

}  // namespace Tarnel
