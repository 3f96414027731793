#pragma once
// The command registry. A command is a name; every callback registered under
// it runs, in registration order, on the thread that calls it. The callback
// table is process-wide; each thread reaches it through its own instance.

#include "framework/config/ConfigWithType.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarnel {

class ConfigLanguage;

using CommandFunction = void (*)(void* object, std::string command, std::string parameters);

struct CallbackInfoStruct {
    CommandFunction function = nullptr;
    void* object = nullptr;  // handed back unchanged; may be null
};

using CommandTable = ConfigWithType<std::vector<CallbackInfoStruct>>;

// Appends a callback to the table; shared by the registry and the block
// language, which registers the functions that scripts define.
void AppendCallback(CommandTable& table, const std::string& command, CommandFunction function,
                    void* object);

class Commands {
public:
    CommandTable* table;
    std::shared_ptr<ConfigLanguage> language;

    // The first construction in the process creates the table and registers
    // the block commands and the built-in commands; later ones only attach.
    Commands();

    // The calling thread's instance.
    static Commands& Instance();

    // No duplicate test and no removal: the object must stay valid for as
    // long as the command can be called.
    void RegisterCommand(const std::string& command, CommandFunction function, void* object);

    // False for an unknown command (nothing runs); true once every callback
    // has run. The table lock is not held while callbacks run.
    bool Call(const std::string& command, const std::string& parameters);
    // The line is split at its first blank: the rest, unchanged, is the
    // parameter text.
    bool Call(const std::string& line);

    // True when every callback of the command belongs to the configuration
    // language itself: its blocks, its built-ins and the functions scripts
    // define. These are all a file someone else wrote may run.
    bool IsLanguageCommand(const std::string& command);

    // "include", "parse", "echo", "GetVar", "GetInt", "GetDouble",
    // "GetString", acting on the store given as object, or, within a parse
    // of a private store, on that store.
    static void BuiltinCommand(void* object, std::string command, std::string parameters);
    // Runs the parameters through the shell and stores the wait status in
    // the process-wide int "System.Result".
    static void SystemCommand(void* object, std::string command, std::string parameters);
};

}  // namespace Tarnel
