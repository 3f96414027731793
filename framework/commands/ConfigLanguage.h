#pragma once
// Blocks of the configuration language: conditional blocks ("if", "else",
// "endif") and function definitions ("function", "endfunction"). While a
// block is open the parser hands every line, unexpanded, to "."; the end of
// the block stores the lines as a function body or runs the chosen branch.
// Blocks do not nest. The block state is one for the process.

#include "framework/commands/Commands.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Tarnel {

class ConfigLanguage {
public:
    // Registers ".", "function", "endfunction", "if", "else" and "endif".
    explicit ConfigLanguage(CommandTable& table);
    ~ConfigLanguage();
    ConfigLanguage(const ConfigLanguage&) = delete;
    ConfigLanguage& operator=(const ConfigLanguage&) = delete;

    static void CollectLine(void* object, std::string command, std::string parameters);
    static void BeginFunction(void* object, std::string command, std::string parameters);
    static void EndFunction(void* object, std::string command, std::string parameters);
    static void BeginIf(void* object, std::string command, std::string parameters);
    static void Else(void* object, std::string command, std::string parameters);
    static void EndIf(void* object, std::string command, std::string parameters);
    // Registered under each defined function's name; the parameters of the
    // call are ignored.
    static void CallFunction(void* object, std::string command, std::string parameters);

    // Runs a function defined by the private parse running on this thread;
    // false when it defined none of that name.
    bool CallPrivateFunction(const std::string& name);

    // Drops a block still open at the end of the outermost file, so that it
    // cannot swallow the files parsed after it. True when one was open.
    bool DropOpenBlock();

private:
    void beginBlock();
    void clearBlock();
    static void runFunction(const std::string& name, const std::vector<std::string>& body);

    std::string currentFunction_;
    std::string condition_;  // empty when the last condition held, else "n"
    std::vector<std::string> lines_;
    std::vector<std::string> thenBranch_;
    std::vector<std::string> elseBranch_;
    // Functions of the program's own configuration; a private parse keeps
    // its own in its ParseScope.
    std::map<std::string, std::vector<std::string>> functions_;
    std::mutex functionsMutex_;
    CommandTable* table_;
};

}  // namespace Tarnel
